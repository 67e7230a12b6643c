/*
 * Collects the details of the first director, has completeFirstSetup create the account on a
 * worker and passes the result straight to onSignedIn_. A password is optional: usesPassword_
 * shows or hides the password fields and also decides whether the setup carries a password. If the
 * creation fails, the form stays as it is and can be sent again.
 */
#include "features/auth/presentation/first_setup_form.h"

#include "core/security/password_service.h"
#include "features/auth/services/first_setup.h"
#include "features/school/domain/school_order_profile.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

OptionalText checkSchoolEmail(const QString& value) {
    return SchoolOrderProfile::isValidEmail(value) ? std::nullopt
                                                   : OptionalText("Geçerli bir okul e-posta adresi girin.");
}

// The PIN is tried first, so that a short numeric entry is not turned down by the stricter
// checkPassword. Going by the help text of the field, 1234 passes as a PIN, while okul2024 is left
// to checkPassword.
OptionalText checkPasswordOrPin(const QString& value) {
    return PasswordService::isDirectorPin(value) ? std::nullopt : checkPassword(value);
}

} // namespace

// Members are initialised in the order in which the header declares them, whatever the order here.
// passwordFields_ uses password_ directly and so must stay declared after it. The callbacks name
// passwordFields_ and createButton_ before these are set, which works as long as no callback runs
// during construction.
FirstSetupForm::FirstSetupForm(UserHandler onSignedIn)
    : onSignedIn_(std::move(onSignedIn)),
      displayName_(new TextField({.label = "Müdür adı soyadı", .check = required(requiredFieldMessage)})),
      username_(new TextField({.label = "Kullanıcı adı", .check = checkUsername})),
      email_(new TextField({.label = "Okul e-posta adresi",
                            .help = "Kart siparişi ve okul iletişiminde kullanılır.",
                            .check = checkSchoolEmail})),
      phone_(new TextField({.label = "Müdür telefon numarası",
                            .help = "Şifre kurtarmada hesabı bulmak için kullanılır.",
                            .check = checkPhone})),
      usesPassword_(new Toggle({.label = "Müdür şifresi devreye alınsın",
                                .help = "Kapalıysa bu çağrı bilgisayarında Yönetim Merkezi doğrudan açılır.",
                                .value = true,
                                .onChange = [this](bool isOn) { passwordFields_->setVisible(isOn); }})),
      password_(new TextField({.label = "Şifre",
                               .help = "4 rakam veya en az 8 karakter (harf ve rakam).",
                               .secrecy = Secrecy::Revealable,
                               .check = checkPasswordOrPin})),
      passwordFields_(
          box(evenRow({password_, new TextField({.label = "Şifreyi tekrar yazın",
                                                 .secrecy = Secrecy::Hidden,
                                                 .check = repeats(password_, "Şifreler aynı değil."),
                                                 .onSubmit = [this] { createButton_->click(); }})}))),
      failure_(new FailureLine),
      createButton_(filledButton("Müdür Hesabını Oluştur", "how_to_reg", [this] { createDirector(); })) {
    setLayout(column({
        row({iconBadge("admin_panel_settings"),
             grow(text("İlk kullanımda sabit şifre yoktur.", TextStyle::Heading))}),
        text(
            "İlk müdür hesabını okul oluşturur. Hesap açıldıktan sonra Oturum ve Şifre Kurtarma bölümünden kurtarma anahtarı üretin.",
            TextStyle::Muted),
        evenRow({displayName_, username_}),
        evenRow({email_, phone_}),
        usesPassword_,
        passwordFields_,
        failure_,
        createButton_,
    }));
}

void FirstSetupForm::createDirector() {
    if (!validateFields(this))
        return;
    // With the toggle off the password is absent, which is not the same as an empty one. If
    // someone types 1234 and then turns the toggle off, the hidden field may still hold 1234, but
    // the setup gets std::nullopt.
    const FirstSetup setup = {
        .displayName = displayName_->value(),
        .username = username_->value(),
        .schoolEmail = email_->value(),
        .phone = phone_->value(),
        .password = usesPassword_->isChecked() ? OptionalText(password_->value()) : std::nullopt,
    };
    // The worker gets its own copy of the setup and never reads the fields. The account that
    // completeFirstSetup returns is the argument of onSignedIn_, so no further sign-in is needed
    // here.
    Task(this)
        .busy(createButton_, "Oluşturuluyor...")
        .onFailure(failure_->beginAttempt())
        .run([setup] { return completeFirstSetup(setup); }, onSignedIn_);
}

} // namespace merovia
