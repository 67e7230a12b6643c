#pragma once

#include "features/auth/presentation/account_fields.h"
#include "ui/buttons.h"

namespace merovia {

/// Asks for a user name and a password, and hands on the account that they prove.
class LoginForm : public QWidget {
public:
    LoginForm(const QString& initialUsername, UserHandler onSignedIn);

private:
    void addClearButton();
    void suggestUsername();
    void login();
    void forgotPassword();
    void askForPassword();

    UserHandler onSignedIn_;
    ui::TextField* username_;
    ui::TextField* password_;
    FailureLine* failure_;
    ui::Button* loginButton_;
    ui::Button* forgotButton_;
    QAction* clearAction_ = nullptr;
    bool wasUsernameEdited_ = false;
};

} // namespace merovia
