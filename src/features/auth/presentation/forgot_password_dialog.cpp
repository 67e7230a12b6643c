/*
 * Supplies the texts and the work for the two-step reset, with both steps calling
 * PasswordResetRepository directly. The base class runs the steps and calls presentRequest once a
 * request exists, which opens the mail program and returns the content of the request card. The
 * code can also be copied from that card, so the reset doesn't depend on a mail program.
 */
#include "features/auth/presentation/forgot_password_dialog.h"

#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

constexpr const char* explanation =
    "Hesabı kullanıcı adı, telefon veya e-posta ile bulabilirsiniz. Bunların hiçbirini hatırlamıyorsanız alanı boş bırakın; tek aktif müdür hesabı otomatik seçilir. Talep kodu Ostrel Elektronik’e gönderilir. Gelen tek kullanımlık sıfırlama kodu yalnızca bu bilgisayardaki bu talep için çalışır. Öğrenci, kart, PIN ve çağrı verileri değişmez.";

// Runs on a worker as the first step. An empty identifier is passed on as it is, since the
// explanation above invites people to leave the field blank.
PasswordResetRequestInfo createRequestHere(const QString& identifier) {
    return PasswordResetRepository().createRequest(identifier);
}

// Runs on a worker as the second step. Of the result only the user name is kept, which the base
// class later hands to onReset.
QString applyResponseHere(const QString& code) {
    return PasswordResetRepository().applyResponseCode(code).username;
}

} // namespace

ForgotPasswordDialog::ForgotPasswordDialog(QWidget* owner, const QString& identifier, TextHandler onReset)
    : PasswordResetDialog(
          owner, {
                     .identifier = identifier,
                     .explanation = explanation,
                     .identifierHelp = "Hiçbirini bilmiyorsanız boş bırakabilirsiniz.",
                     .requestLabel = "Talep Kodu Oluştur ve E-postayı Aç",
                     .requestBusyLabel = "Talep hazırlanıyor...",
                     .requestIcon = "mail",
                     .responseHint = "WhatsApp veya e-postadan gelen WEQRES1... kodunu buraya yapıştırın.",
                     .applyLabel = "Kullanıcı Adı ve Şifreyi Sıfırla",
                     .createRequest = createRequestHere,
                     .applyResponse = applyResponseHere,
                     .onReset = std::move(onReset),
                 }) {
    // A click beside the dialog would take away the request code and a half-entered answer.
    setDismissedByOutsideClick(false);
}

Items ForgotPasswordDialog::presentRequest(const PasswordResetRequestInfo& request) {
    // Without a mail program this fails in silence; the code can still be copied.
    Task(this).run([request] { return PasswordResetRepository::openSupportEmail(request); });
    // The code is captured by value, and so is the request for the button below, because the
    // reference may no longer be valid when someone presses them.
    const auto copy = [this, code = request.requestCode] {
        copyToClipboard(this, code, "Talep kodu kopyalandı.");
    };
    return {
        column({text(QString("Talep %1 tarihine kadar geçerli.").arg(request.expiresAt.toDisplay()),
                     TextStyle::Strong),
                text("Hesap iletişimi: " + request.contactHint)},
               2),
        new SelectableText(request.requestCode, TextStyle::Caption),
        wrap({outlinedButton("Talep Kodunu Kopyala", "content_copy", copy),
              outlinedButton("E-postayı Tekrar Aç", "mail", [this, request] { openEmailAgain(request); })}),
    };
}

// Makes the same call as presentRequest does by itself, but reports when no mail program opened.
// Someone who pressed the button expects a visible result, and the notice names copying the code
// as the other way.
void ForgotPasswordDialog::openEmailAgain(const PasswordResetRequestInfo& request) {
    Task(this).run([request] { return PasswordResetRepository::openSupportEmail(request); },
                   [this](bool opened) {
                       if (!opened)
                           showNotice(
                               this,
                               "E-posta uygulaması açılamadı. Talep kodunu kopyalayıp WhatsApp ile iletin.");
                   });
}

} // namespace merovia
