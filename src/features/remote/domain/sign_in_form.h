#pragma once

#include "base/clock.h"

namespace merovia {

/// One input of the sign-in form, which both a person and a reconnect fill in.
class FormInput {
public:
    const QString& text() const { return text_; }
    bool isTyped() const { return typedAt_.has_value(); }

    bool wasTypedWithin(Timestamp::Duration span) const {
        return typedAt_ && std::chrono::abs(Clock::now() - *typedAt_) < span;
    }

    void type(const QString& text) {
        text_ = text;
        typedAt_ = Clock::now();
    }

    /// Fills the input, unless a person has typed into it.
    void offer(const QString& text) {
        if (!isTyped())
            text_ = text;
    }

    /// Fills the input whatever it holds, and forgets that it was typed into.
    void reset(const QString& text = {}) {
        text_ = text;
        typedAt_.reset();
    }

private:
    QString text_;
    std::optional<Timestamp> typedAt_;
};

/// What a client's sign-in form holds.
struct SignInForm {
    FormInput server;
    FormInput account; ///< the teacher's code, or the user name
    FormInput secret;  ///< the PIN, or the password
};

} // namespace merovia
