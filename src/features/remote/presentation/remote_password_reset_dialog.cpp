/*
 * Supplies a general password reset dialog with the texts and server calls for an account reached
 * through the remote API. The base class drives the steps and calls presentRequest to show a
 * request that has been created.
 */
#include "features/remote/presentation/remote_password_reset_dialog.h"

#include "ui/kit.h"

namespace merovia {

using namespace ui;

// bind_front stores a copy of api in each handler, so they do not depend on the caller's object
// after the constructor returns.
RemotePasswordResetDialog::RemotePasswordResetDialog(QWidget* owner, const RemoteApi& api,
                                                     const QString& identifier, TextHandler onReset)
    : PasswordResetDialog(
          owner,
          {
              .identifier = identifier,
              .explanation =
                  "Hesabı kullanıcı adı, telefon veya e-posta ile bulabilirsiniz. Hiçbirini hatırlamıyorsanız alanı boş bırakın. Oluşan talep kodunu Ostrel Elektronik’e iletin.",
              .identifierHelp = "Tek aktif müdür hesabı varsa boş bırakılabilir.",
              .requestLabel = "Talep kodu oluştur",
              .requestBusyLabel = "Hazırlanıyor...",
              .requestIcon = "lock_reset",
              .applyLabel = "Kullanıcı adı ve şifreyi sıfırla",
              .createRequest = std::bind_front(&RemoteApi::createPasswordReset, api),
              .applyResponse = std::bind_front(&RemoteApi::applyPasswordReset, api),
              .onReset = std::move(onReset),
          }) {}

Items RemotePasswordResetDialog::presentRequest(const PasswordResetRequestInfo& request) {
    // Captures the request by value, because the button can be pressed long after the reference
    // passed in has gone.
    const auto copy = [this, request] {
        copyToClipboard(this, request.requestCode, "Talep kodu kopyalandı.");
    };
    return {
        text("Hesap iletişimi: " + request.contactHint, TextStyle::Strong),
        new SelectableText(request.requestCode, TextStyle::Caption),
        aligned(outlinedButton("Talep kodunu kopyala", "content_copy", copy), Qt::AlignLeft),
    };
}

} // namespace merovia
