#pragma once

#include "features/auth/presentation/password_reset_dialog.h"

namespace merovia {

/// The password reset on the computer that holds the database, which mails its request to the support.
class ForgotPasswordDialog : public PasswordResetDialog {
public:
    ForgotPasswordDialog(QWidget* owner, const QString& identifier, ui::TextHandler onReset);

private:
    ui::Items presentRequest(const PasswordResetRequestInfo& request) override;
    void openEmailAgain(const PasswordResetRequestInfo& request);
};

} // namespace merovia
