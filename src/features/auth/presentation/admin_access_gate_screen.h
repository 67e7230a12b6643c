#pragma once

#include "features/auth/presentation/account_fields.h"
#include "ui/page.h"

namespace merovia {

/// The way into the administration centre: first setup, the director's sign-in without a password, or the
/// login form, and then a password change where one is due.
class AdminAccessGateScreen : public ui::Page {
public:
    /// `lockMessage` tells why the last session ended. `onSignedIn` finds the session started.
    AdminAccessGateScreen(QString initialUsername, QString lockMessage, UserHandler onSignedIn);

private:
    void checkUsers();
    void showFirstSetupForm();
    void showLoginForm();
    void showForm(QWidget* form, QWidget* footer);
    void openAdminCenter(const AppUser& user);
    void continueAfterPasswordChange(AppUser user);
    void abandonSignIn();

    QString initialUsername_;
    QString lockMessage_;
    UserHandler onSignedIn_;
    QWidget* form_ = nullptr;
};

} // namespace merovia
