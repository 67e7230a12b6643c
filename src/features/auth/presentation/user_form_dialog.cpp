/*
 * Builds the same form for a new account and for an existing one, depending on whether
 * options.account is set. Saving validates the fields, closes the dialog and passes a UserDraft to
 * onSave. When people edit their own account, the role and the active state are locked, so they
 * can't demote or deactivate themselves here.
 */
#include "features/auth/presentation/user_form_dialog.h"

#include "core/security/password_service.h"
#include "features/auth/presentation/account_fields.h"
#include "features/school/domain/school_order_profile.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

// A blank address passes because the field is optional, and draft trims it.
OptionalText checkOptionalEmail(const QString& value) {
    if (isBlank(value) || SchoolOrderProfile::isValidEmail(value))
        return std::nullopt;
    return "Geçerli bir e-posta adresi girin.";
}

OptionalText checkOptionalPhone(const QString& value) {
    return isBlank(value) ? std::nullopt : checkPhone(value);
}

// Replaces the message of checkPassword when the length is not the problem. Suppose the minimum is
// 8 and both abc and abcdefgh are refused: abc keeps the original message, while abcdefgh is told
// to include a letter and a digit. A password without a fault stays without one.
OptionalText checkNewPassword(const QString& value) {
    const OptionalText fault = checkPassword(value);
    const bool isLongEnough = value.size() >= PasswordService::minimumLength;
    return fault && isLongEnough ? "En az bir harf ve bir rakam girin." : fault;
}

// An empty field means that the password stays unchanged. The test is isEmpty and not isBlank, so
// an entry of blanks counts as a new password and is checked.
OptionalText checkReplacementPassword(const QString& value) {
    return value.isEmpty() ? std::nullopt : checkNewPassword(value);
}

Vocabulary roleChoices(bool includesFounder) {
    Vocabulary roles = AppRoles::all();
    if (!includesFounder)
        std::erase_if(roles, [](const Term& role) { return role.key == AppRoles::founder; });
    return roles;
}

} // namespace

UserFormDialog::UserFormDialog(QWidget* owner, const Options& options)
    : Dialog(owner, options.account ? "Kullanıcıyı Düzenle" : "Yeni Kullanıcı", 680) {
    const bool isEditing = options.account.has_value();
    // A new account starts from a default AppUser with the administrator role, so the fields below
    // can be filled in the same way in both cases.
    const AppUser account = options.account.value_or(AppUser{.role = AppRoles::administrator});
    // signedInUserId is 0 unless the opener sets it. Without isEditing, a new account with an id
    // of 0 could be mistaken for the user's own.
    const bool isSelf = isEditing && account.id == options.signedInUserId;

    displayName_ = new TextField({.label = "Ad soyad",
                                  .value = account.displayName,
                                  .icon = "badge",
                                  .check = required(requiredFieldMessage)});
    username_ = new TextField(
        {.label = "Kullanıcı adı", .value = account.username, .icon = "person", .check = checkUsername});
    email_ = new TextField({.label = "E-posta",
                            .value = account.email.value_or(""),
                            .icon = "mail",
                            .check = checkOptionalEmail});
    phone_ = new TextField({.label = "Telefon",
                            .value = account.phone.value_or(""),
                            .icon = "phone",
                            .check = checkOptionalPhone});
    // An account that is already a founder keeps that choice even if the opener may not offer it,
    // since the field would otherwise hold a value missing from its list.
    role_ =
        new ChoiceField({.label = "Yetki rolü",
                         .choices = roleChoices(options.mayOfferFounder || account.role == AppRoles::founder),
                         .value = account.role});
    role_->setEnabled(!isSelf);
    password_ = new TextField({.label = isEditing ? "Yeni şifre (boş bırakılırsa değişmez)" : "Şifre",
                               .help = passwordRuleHelp,
                               .secrecy = Secrecy::Revealable,
                               .check = isEditing ? checkReplacementPassword : checkNewPassword});
    // For a new account active_ stays null. It is passed to setContent like that, and draft reads
    // it as active.
    if (isEditing) {
        active_ = new Toggle({.label = "Kullanıcı aktif",
                              .help = isSelf ? "Kendi hesabınızı pasife alamazsınız." : "",
                              .value = account.isActive});
        active_->setEnabled(!isSelf);
    }

    setContent({evenRow({displayName_, username_}), evenRow({email_, phone_}), evenRow({role_, password_}),
                active_});
    addCancelButton();
    // onSave is copied because options is only a reference and the button is pressed long after
    // the constructor has returned.
    addDefaultButton("Kaydet", "save", [this, onSave = options.onSave] {
        if (!validateFields(this))
            return;
        // draft still reads the fields after this call, so closing must not destroy them at once.
        finish();
        onSave(draft());
    });
}

// The password is the one text that isn't trimmed, because blanks may be part of it. When editing,
// an empty password tells the receiver to keep the old one. isActive is false only if the toggle
// exists and is off.
UserDraft UserFormDialog::draft() const {
    return {
        .username = username_->trimmed(),
        .displayName = displayName_->trimmed(),
        .role = role_->value(),
        .password = password_->value(),
        .email = email_->trimmed(),
        .phone = phone_->trimmed(),
        .isActive = !active_ || active_->isChecked(),
    };
}

} // namespace merovia
