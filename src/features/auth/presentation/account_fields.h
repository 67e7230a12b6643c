#pragma once

#include "core/security/app_user.h"
#include "ui/text_fields.h"

// What the forms about accounts have in common.

namespace merovia {

using UserHandler = std::function<void(const AppUser& user)>;

inline constexpr const char* requiredFieldMessage = "Bu alan zorunludur.";
inline constexpr const char* passwordRuleHelp = "En az 8 karakter; en az bir harf ve bir rakam.";

OptionalText checkUsername(const QString& value);
OptionalText checkPhone(const QString& value);
OptionalText checkPassword(const QString& value);

/// Refuses anything but exactly what `original` holds.
ui::Check repeats(const ui::Field* original, const QString& message);

/// The line below a form that tells why its last attempt failed. It takes no room until there is a failure.
class FailureLine : public ui::Label {
public:
    FailureLine();

    void showMessage(const QString& message, const QColor& color = ui::theme::danger);

    /// Clears the line for a new attempt, and answers what shows that attempt's failure.
    FailureHandler beginAttempt();
};

} // namespace merovia
