#pragma once

#include "features/auth/presentation/account_fields.h"
#include "ui/dialog.h"

namespace merovia {

/// Lets the signed-in user replace their own password.
class ChangePasswordDialog : public ui::Dialog {
public:
    ChangePasswordDialog(QWidget* owner, AppUser user, Callback onChanged);

private:
    void save();

    AppUser user_;
    Callback onChanged_;
    ui::TextField* currentPassword_;
    ui::TextField* newPassword_;
    FailureLine* failure_;
    ui::Button* cancelButton_;
    ui::Button* saveButton_;
};

} // namespace merovia
