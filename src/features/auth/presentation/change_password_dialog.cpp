/*
 * Takes the current password and a new one typed twice, checks the fields and has the repository
 * make the change on a worker. On success the dialog closes and then calls onChanged_. On failure
 * it stays open, so that the entries can be corrected and sent again.
 */
#include "features/auth/presentation/change_password_dialog.h"

#include "features/auth/data/user_repository.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

/// Blanks count as content here, because a password is never trimmed.
OptionalText checkNotEmpty(const QString& value) {
    // Only emptiness is refused, so a current password that would not meet the rules for a new one
    // can still be entered.
    return value.isEmpty() ? OptionalText(requiredFieldMessage) : std::nullopt;
}

} // namespace

ChangePasswordDialog::ChangePasswordDialog(QWidget* owner, AppUser user, Callback onChanged)
    : Dialog(owner, "Şifre Değiştir"),
      user_(std::move(user)),
      onChanged_(std::move(onChanged)),
      currentPassword_(
          new TextField({.label = "Mevcut şifre", .secrecy = Secrecy::Revealable, .check = checkNotEmpty})),
      newPassword_(new TextField({.label = "Yeni şifre",
                                  .help = passwordRuleHelp,
                                  .secrecy = Secrecy::Revealable,
                                  .check = checkPassword})),
      failure_(new FailureLine) {
    // A stray click would lose the entries and, where the sign-in demands the change, end the
    // session as well.
    setDismissedByOutsideClick(false);
    // The repeated password needs no member, because its own check compares it with newPassword_
    // and save never reads it.
    setContent({
        currentPassword_,
        newPassword_,
        new TextField({.label = "Yeni şifreyi tekrar yazın",
                       .secrecy = Secrecy::Hidden,
                       .check = repeats(newPassword_, "Yeni şifreler aynı değil.")}),
        failure_,
    });
    cancelButton_ = addCancelButton();
    saveButton_ = addDefaultButton("Şifreyi Değiştir", "password", [this] { save(); });
}

void ChangePasswordDialog::save() {
    if (!validateFields(this))
        return;
    // The texts are read here and captured by value, because widgets may only be used on the GUI
    // thread.
    Task(this)
        .busy(saveButton_, "Değiştiriliyor...")
        .disables({cancelButton_})
        .onFailure(failure_->beginAttempt())
        .run([user = user_, current = currentPassword_->value(),
              wanted = newPassword_->value()] { UserRepository().changeOwnPassword(user, current, wanted); },
             [this] {
                 finish();
                 onChanged_();
             });
}

} // namespace merovia
