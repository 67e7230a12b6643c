/*
 * Looks up the stored accounts on a worker while a spinner is shown, then signs a director in at
 * once, offers the first setup or offers the login form. Each way of getting an account ends in
 * openAdminCenter, which starts the session before it calls onSignedIn_ or asks for a new
 * password. A completed password change leads back into openAdminCenter, and a dismissed one
 * clears the session again. form_ stays null as long as no form has been shown, which tells
 * abandonSignIn whether it has to build one.
 */
#include "features/auth/presentation/admin_access_gate_screen.h"

#include "features/auth/data/user_repository.h"
#include "features/auth/presentation/change_password_dialog.h"
#include "features/auth/presentation/first_setup_form.h"
#include "features/auth/presentation/login_form.h"
#include "features/auth/services/support_signature_verifier.h"
#include "ui/brand_panel.h"
#include "ui/focus.h"
#include "ui/kit.h"
#include "ui/window_controls.h"

namespace merovia {

using namespace ui;

namespace {

constexpr int formWidth = 500;

// At most one of the two is set. With neither, the login form is the way in.
struct StartState {
    bool isFirstSetup = false;
    std::optional<AppUser> localDirector;
};

// Runs on a worker, so it touches no widget. The count comes first: with 0 users the local sign-in
// is not tried at all, and with 3 users the answer depends on whether it yields a director.
StartState readStartState() {
    if (UserRepository::countUsers() == 0)
        return {.isFirstSetup = true};
    return {.localDirector = UserRepository().loginLocalDirectorIfAllowed()};
}

QWidget* brand() {
    Label* name = text("Merovia", TextStyle::Headline)->colored(theme::surface);
    return box(row({stretch(), new SchoolBrandLogo(48), name, stretch()}));
}

// Answers null for an empty message, and showForm passes that on to column just as it does with an
// absent footer.
QWidget* lockCard(const QString& message) {
    if (message.isEmpty())
        return nullptr;
    return (new Card(row({new IconView("lock_clock", theme::warning), grow(text(message))}), theme::gap))
        ->colored(theme::tint(theme::warning));
}

QWidget* helpCard() {
    // An alpha of 28 out of 255 is about 11 percent, so the brand panel shows through the card.
    QColor veil = theme::surface;
    veil.setAlpha(28);
    QBoxLayout* texts = column(
        {text("Şifrenizi unuttuysanız", TextStyle::Strong)->colored(theme::surface),
         text(
             SupportSignatureVerifier::hasKey()
                 ? "Giriş formundaki Şifremi Unuttum düğmesiyle Ostrel Elektronik’e süreli talep kodu gönderin. Yerel kurtarma aracı acil durum seçeneği olarak kalır."
                 : "Destek ile şifre sıfırlama bu kurulumda ayarlanmamış. Kurtarma anahtarıyla Şifre Kurtarma aracını kullanın ya da başka bir müdür hesabıyla giriş yapın.",
             TextStyle::Caption)
             ->colored(theme::divider)},
        2);
    return (new Card(row({new IconView("help_outline", theme::surface), grow(texts)}), theme::gap))
        ->colored(veil);
}

} // namespace

AdminAccessGateScreen::AdminAccessGateScreen(QString initialUsername, QString lockMessage,
                                             UserHandler onSignedIn)
    : Page("Yönetim Merkezi Girişi"),
      initialUsername_(std::move(initialUsername)),
      lockMessage_(std::move(lockMessage)),
      onSignedIn_(std::move(onSignedIn)) {
    addTitleAction(new WindowsWindowControls);
    setEdgeToEdgeBody(new BrandPanel(aligned(new Spinner, Qt::AlignCenter)));
    checkUsers();
}

void AdminAccessGateScreen::checkUsers() {
    Task(this)
        .onFailure([this](const Failure& failure) {
            // The form replaces the spinner, which would otherwise stay on screen with no way to
            // go on.
            showLoginForm();
            showFailure(this, "Giriş sistemi açılamadı: " + failure.message());
        })
        .run(readStartState, [this](const StartState& state) {
            if (state.localDirector)
                openAdminCenter(*state.localDirector);
            else if (state.isFirstSetup)
                showFirstSetupForm();
            else
                showLoginForm();
        });
}

void AdminAccessGateScreen::showFirstSetupForm() {
    setTitle("İlk Müdür Hesabını Oluştur");
    showForm(new FirstSetupForm([this](const AppUser& user) { openAdminCenter(user); }), nullptr);
}

void AdminAccessGateScreen::showLoginForm() {
    showForm(new LoginForm(initialUsername_, [this](const AppUser& user) { openAdminCenter(user); }),
             helpCard());
}

void AdminAccessGateScreen::showForm(QWidget* form, QWidget* footer) {
    // Kept so that continueAfterPasswordChange can disable the form while it reads the account
    // again.
    form_ = form;
    QBoxLayout* cards =
        column({brand(), lockCard(lockMessage_), (new Card(form, 24))->colored(theme::surface), footer});
    // This replaces the whole body, the spinner included. The stretches above and below centre the
    // cards vertically when there is room to spare.
    setEdgeToEdgeBody(new BrandPanel(scrolling(column({stretch(), centered(cards, formWidth), stretch()}, 0),
                                               {theme::gap, theme::gap, theme::gap, theme::gap})));
    takeFocus(form);
}

void AdminAccessGateScreen::openAdminCenter(const AppUser& user) {
    SessionContext::instance().start(user);
    if (!user.mustChangePassword)
        return onSignedIn_(user);
    // The session is already running while this dialog is open, so dismissing it has to end that
    // session. The user is captured by value because the reference may be gone by the time the
    // dialog is answered.
    auto* dialog = new ChangePasswordDialog(this, user, [this, user] { continueAfterPasswordChange(user); });
    dialog->setOnDismissed([this] { abandonSignIn(); });
    dialog->open();
}

void AdminAccessGateScreen::continueAfterPasswordChange(AppUser user) {
    // The copy is used if the account can't be found again. With the flag still set,
    // openAdminCenter would then ask for yet another password change.
    user.mustChangePassword = false;
    Task(this)
        .disables({form_})
        .onFailure([this](const Failure& failure) {
            abandonSignIn();
            showFailure(this, failure.message());
        })
        .run([user] { return UserRepository().getUserById(user.id).value_or(user); },
             [this](const AppUser& current) { openAdminCenter(current); });
}

// After a sign-in without a form only the spinner is on screen, so a login form is needed.
// Otherwise the form already there stays, with what was typed into it.
void AdminAccessGateScreen::abandonSignIn() {
    SessionContext::instance().clear();
    if (!form_)
        showLoginForm();
}

} // namespace merovia
