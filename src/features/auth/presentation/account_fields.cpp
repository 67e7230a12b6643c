/*
 * Supplies the account forms with field checks, which answer a message or nothing when the value
 * passes, and with the line that shows a failed attempt.
 */
#include "features/auth/presentation/account_fields.h"

#include "core/security/password_service.h"

namespace merovia {

OptionalText checkUsername(const QString& value) {
    return value.trimmed().size() < 3 ? OptionalText("En az 3 karakter girin.") : std::nullopt;
}

OptionalText checkPhone(const QString& value) {
    return digitsOf(value).size() < 10 ? OptionalText("Geçerli bir telefon numarası girin.") : std::nullopt;
}

OptionalText checkPassword(const QString& value) {
    try {
        // Borrows the service's own rule, so form and storage cannot disagree; other exceptions
        // pass through.
        PasswordService::validatePassword(value);
        return std::nullopt;
    } catch (const ArgumentError& brokenRule) {
        return brokenRule.message();
    }
}

ui::Check repeats(const ui::Field* original, const QString& message) {
    // Reads the original at each check, so that field must outlive this one.
    return [original, message](const QString& value) {
        return value == original->value() ? std::nullopt : OptionalText(message);
    };
}

FailureLine::FailureLine() : Label({}, ui::TextStyle::Strong) {
    showMessage({});
}

void FailureLine::showMessage(const QString& message, const QColor& color) {
    colored(color);
    setTextOrHide(message);
}

FailureHandler FailureLine::beginAttempt() {
    showMessage({});
    // The handler holds this line, so it must not run after the line is destroyed.
    return [this](const Failure& failure) { showMessage(failure.message()); };
}

} // namespace merovia
