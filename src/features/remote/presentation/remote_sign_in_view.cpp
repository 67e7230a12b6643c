#include "features/remote/presentation/remote_sign_in_view.h"

#include "features/remote/presentation/remote_password_reset_dialog.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

TextField::Options boundTo(FormInput& input, TextField::Options options) {
    options.onChange = [&input](const QString& text) { input.type(text); };
    return options;
}

/// Setting the same text again would move the cursor of someone who types.
void showInput(TextField* field, const FormInput& input) {
    if (field->value() != input.text())
        field->setValue(input.text());
}

} // namespace

RemoteSignInView::RemoteSignInView(RemoteSession* session) : session_(session), error_(new Banner) {
    server_ = new TextField(
        boundTo(session->form().server,
                {.label = "Okul sunucu adresi", .hint = "Aynı ağda otomatik bulunur", .icon = "dns"}));
    discoverButton_ =
        iconButton("Sunucuyu otomatik bul", "travel_explore", [this] { session_->discoverServer(); });
    discoverButton_->colored(theme::primary);
    addCredentialFields();
    setFocusProxy(account_);
    loginButton_ = filledButton("Giriş yap", "login", [this] { session_->login(); });

    QBoxLayout* form = column({
        aligned(new SchoolBrandLogo(104), Qt::AlignHCenter),
        text("Okul sistemine güvenli bağlantı", TextStyle::Heading)->centered(),
        row({grow(server_), aligned(discoverButton_, Qt::AlignVCenter)}, theme::smallGap),
        account_,
        secret_,
        aligned(forgotButton_, Qt::AlignRight),
        error_,
        loginButton_,
    });
    setLayout(column({scrolling(column({stretch(), centered(new Card(form, 24), 520), stretch()}, 0))}));
}

void RemoteSignInView::refresh() {
    const SignInForm& form = session_->form();
    showInput(server_, form.server);
    showInput(account_, form.account);
    showInput(secret_, form.secret);
    server_->setHelp(session_->isDiscovering() ? "Okul sunucusu aranıyor..."
                                               : "Bulunamazsa 192.168.x.x:8787 yazabilirsiniz.");
    discoverButton_->setBusy(session_->isDiscovering());
    error_->setMessage(session_->error(), Banner::Tone::Danger);
    loginButton_->setBusy(session_->isSigningIn(), "Bağlanıyor...");
    if (forgotButton_)
        forgotButton_->setEnabled(!session_->isSigningIn());
}

void RemoteSignInView::addCredentialFields() {
    SignInForm& form = session_->form();
    const auto login = [this] { session_->login(); };
    if (session_->isTeacherModule()) {
        account_ = new TextField(
            boundTo(form.account, {.label = "Öğretmen kodu", .icon = "badge", .filter = digitsOf}));
        secret_ = pinField(
            boundTo(form.secret, {.label = "4 haneli öğretmen PIN’i", .icon = "lock", .onSubmit = login}));
        return;
    }
    account_ = new TextField(boundTo(form.account, {.label = "Kullanıcı adı", .icon = "person"}));
    secret_ = new TextField(boundTo(
        form.secret, {.label = "Şifre", .icon = "lock", .secrecy = Secrecy::Hidden, .onSubmit = login}));
    forgotButton_ = textButton("Şifremi unuttum", "lock_reset", [this] { openPasswordReset(); });
}

void RemoteSignInView::openPasswordReset() {
    if (server_->trimmed().isEmpty())
        return session_->setError("Önce okul sunucu adresini girin.");
    const auto take = [this](const QString& username) {
        if (username.isEmpty())
            return;
        session_->form().account.type(username);
        session_->form().secret.reset();
        refresh();
        showSuccess(this, "Şifre sıfırlandı. Geçici şifreyle giriş yapabilirsiniz.");
    };
    (new RemotePasswordResetDialog(this, RemoteApi({server_->value()}), account_->value(), take))->open();
}

} // namespace merovia
