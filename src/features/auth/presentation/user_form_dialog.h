#pragma once

#include "features/auth/data/user_repository.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// Collects and checks the fields of an account. Storing them is its opener's business.
class UserFormDialog : public ui::Dialog {
public:
    struct Options {
        std::optional<AppUser> account; ///< none for a new one
        Id signedInUserId = 0;
        bool mayOfferFounder = false;
        std::function<void(const UserDraft& draft)> onSave;
    };

    UserFormDialog(QWidget* owner, const Options& options);

private:
    UserDraft draft() const;

    ui::TextField* displayName_;
    ui::TextField* username_;
    ui::TextField* email_;
    ui::TextField* phone_;
    ui::ChoiceField* role_;
    ui::TextField* password_;
    ui::Toggle* active_ = nullptr; ///< a new account is always active
};

} // namespace merovia
