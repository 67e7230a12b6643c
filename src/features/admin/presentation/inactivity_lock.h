#pragma once

#include "core/runtime/background.h"

class QTimer;

namespace merovia {

/// Calls back when the pointer has rested for the session's limit. Keys do not count: a card reader or a book
/// on the keyboard must not keep a session open.
class InactivityLock : public QObject {
public:
    InactivityLock(QObject* owner, Callback onExpired);

    int minutes() const { return minutes_; }

    /// Also starts the wait anew.
    void setMinutes(int minutes);

    void restart();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer* timer_;
    int minutes_;
};

} // namespace merovia
