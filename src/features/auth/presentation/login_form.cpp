/*
 * Checks a user name and a password on a worker, then hands the account to onSignedIn_ or shows
 * why it was refused. While the form opens, a second worker looks for a user name to suggest, and
 * wasUsernameEdited_ keeps its answer from replacing what someone has begun to enter. A refused
 * login and a completed reset both end in askForPassword, which keeps the user name and empties
 * only the password.
 */
#include "features/auth/presentation/login_form.h"

#include "core/platform/app_version.h"
#include "features/auth/data/user_repository.h"
#include "features/auth/presentation/forgot_password_dialog.h"
#include "ui/kit.h"

#include <QAction>
#include <QLineEdit>

namespace merovia {

using namespace ui;

namespace {

// refusal has a meaning only when user is empty.
struct LoginOutcome {
    std::optional<AppUser> user;
    QString refusal;
};

// A wrong password is a normal result here and not a failure of the task. The reason is asked for
// after the attempt, so it can reflect that attempt too. Without a specific reason, the general
// text leaves open whether the name or the password was wrong.
LoginOutcome attemptLogin(const QString& username, const QString& password) {
    if (auto user = UserRepository().login(username, password))
        return {.user = std::move(user)};
    return {.refusal = UserRepository::getLoginFailureMessage(username).value_or(
                "Kullanıcı adı veya şifre hatalı.")};
}

} // namespace

LoginForm::LoginForm(const QString& initialUsername, UserHandler onSignedIn)
    : onSignedIn_(std::move(onSignedIn)),
      username_(new TextField({.label = "Kullanıcı adı",
                               .value = initialUsername,
                               .help = "Son kullanılan aktif hesap otomatik getirilir.",
                               .icon = "person",
                               .check = required(requiredFieldMessage),
                               .onChange = [this](const QString&) { wasUsernameEdited_ = true; },
                               .onSubmit = [this] { password_->setFocus(); }})),
      password_(new TextField({.label = "Şifre",
                               .icon = "vpn_key",
                               .secrecy = Secrecy::Revealable,
                               .check = required(requiredFieldMessage),
                               .onSubmit = [this] { loginButton_->click(); }})),
      failure_(new FailureLine),
      loginButton_(filledButton("Giriş Yap", "login", [this] { login(); })),
      forgotButton_(textButton("Şifremi Unuttum", {}, [this] { forgotPassword(); })) {
    setLayout(column({
        row({iconBadge("lock"), grow(text("Yetkili Girişi", TextStyle::Headline))}),
        username_,
        password_,
        failure_,
        column({space(4), loginButton_, forgotButton_,
                text(QString("Sürüm %1 • %2").arg(appVersion, releaseName), TextStyle::Caption)->centered()},
               4),
    }));
    // The clear button is connected before the lookup starts, so that it also reacts to a
    // suggested name.
    addClearButton();
    suggestUsername();
}

void LoginForm::addClearButton() {
    QLineEdit* editor = username_->lineEdit();
    clearAction_ = editor->addAction(icon("close"), QLineEdit::TrailingPosition);
    clearAction_->setText("Farklı kullanıcı yaz");
    // The signal below only reports later changes, so the state for the initial name has to be set
    // by hand.
    clearAction_->setVisible(!editor->text().isEmpty());
    // textChanged also fires for text set by code, while textEdited would miss a suggested name.
    connect(editor, &QLineEdit::textChanged, this,
            [this](const QString& text) { clearAction_->setVisible(!text.isEmpty()); });
    connect(clearAction_, &QAction::triggered, this, [this] {
        // Clearing counts as an edit, so a suggestion still on its way can't fill the field again.
        wasUsernameEdited_ = true;
        username_->setValue({});
        password_->setValue({});
        failure_->showMessage({});
        username_->setFocus();
    });
}

void LoginForm::suggestUsername() {
    // Serves both success and failure. A suggestion fills in the name and moves the focus to the
    // password. Without one, the name stays as it is and gets the focus. After an edit neither
    // text nor focus is touched, so nobody is interrupted while typing.
    const auto apply = [this](const OptionalText& suggestion) {
        if (wasUsernameEdited_)
            return;
        if (suggestion)
            username_->setValue(*suggestion);
        (suggestion ? password_ : username_)->setFocus();
    };
    // A failed lookup is treated as no suggestion and shows no message, because the login works
    // without one.
    Task(this)
        .onFailure([apply](const Failure&) { apply(std::nullopt); })
        .run(
            [preferred = username_->value()] { return UserRepository::getSuggestedLoginUsername(preferred); },
            apply);
}

void LoginForm::login() {
    if (!validateFields(this))
        return;
    // This is a QAction and not a widget, so it is switched off separately from the buttons.
    // Otherwise the fields could be cleared during an attempt. The finally step switches it on
    // again, whether the attempt succeeds or fails.
    clearAction_->setEnabled(false);
    Task(this)
        .busy(loginButton_, "Giriş yapılıyor...")
        .disables({forgotButton_})
        .finally([this] { clearAction_->setEnabled(true); })
        .onFailure(failure_->beginAttempt())
        .run([username = username_->value(),
              password = password_->value()] { return attemptLogin(username, password); },
             [this](const LoginOutcome& outcome) {
                 if (outcome.user)
                     return onSignedIn_(*outcome.user);
                 failure_->showMessage(outcome.refusal);
                 askForPassword();
             });
}

void LoginForm::forgotPassword() {
    // The user name comes from the reset, because the person may have identified the account by
    // phone or e-mail, or left the field empty.
    const auto onReset = [this](const QString& username) {
        username_->setValue(username);
        failure_->showMessage(
            "Kullanıcı adı ve geçici şifre sıfırlandı. Ostrel Elektronik’in verdiği geçici şifreyle giriş yapın.",
            theme::success);
        askForPassword();
    };
    (new ForgotPasswordDialog(this, username_->value(), onReset))->open();
}

void LoginForm::askForPassword() {
    password_->setValue({});
    password_->setFocus();
}

} // namespace merovia
