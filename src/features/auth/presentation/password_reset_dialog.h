#pragma once

#include "features/auth/data/password_reset_repository.h"
#include "features/auth/presentation/account_fields.h"
#include "features/auth/services/support_signature_verifier.h"
#include "ui/dialog.h"

namespace merovia {

/// The two steps of a reset by the support: have a request made, then apply the support's answer. A subclass
/// says where that happens and how the request is handed on. A program built without the support's key could
/// never accept an answer, and then the dialog says what to do instead.
class PasswordResetDialog : public ui::Dialog {
protected:
    struct Options {
        QString identifier;
        QString explanation;
        QString identifierHelp;
        QString requestLabel;
        QString requestBusyLabel;
        QString requestIcon;
        QString responseHint;
        QString applyLabel;

        // These two run on a worker. The second answers the account's user name after the reset.
        std::function<PasswordResetRequestInfo(const QString& identifier)> createRequest;
        std::function<QString(const QString& responseCode)> applyResponse;

        ui::TextHandler onReset; ///< gets that user name once the dialog has closed
    };

    PasswordResetDialog(QWidget* owner, Options options);

    /// Called once the request exists. Answers the content of the card that shows it.
    virtual ui::Items presentRequest(const PasswordResetRequestInfo& request) = 0;

private:
    void createRequest();
    void showSecondStep(const PasswordResetRequestInfo& request);
    void applyResponse();

    Options options_;
    ui::TextField* identifier_;
    ui::Button* requestButton_;
    ui::Slot* step_;
    ui::TextArea* response_ = nullptr;
    ui::Button* applyButton_ = nullptr;
    FailureLine* failure_;
    ui::Button* closeButton_;
};

} // namespace merovia
