/*
 * Brings contact details into one stored form and masks them for display.
 */
#include "features/auth/domain/account_contact.h"

namespace merovia {

OptionalText normalizeEmail(const QString& text) {
    return nullIfBlank(text.toLower());
}

OptionalText normalizePhone(const QString& text) {
    const QString digits = digitsOf(text);
    // "5320000000" and "+90 532 000 00 00" both become "05320000000"; with its leading 0 a number
    // has 11 digits and stays as it is.
    if (digits.size() == 10 || (digits.size() == 12 && digits.startsWith("90")))
        return "0" + digits.right(10);
    return nullIfBlank(digits);
}

QString contactHint(const AppUser& user) {
    QStringList hints;
    const QString email = user.email.value_or("");
    if (email.contains('@')) {
        const QString initial = email.startsWith('@') ? "*" : email.left(1);
        hints << initial + "***@" + email.section('@', -1);
    }
    if (user.phone && user.phone->size() >= 4)
        hints << "••• ••• " + user.phone->right(4);
    return hints.isEmpty() ? "Kayıtlı iletişim bilgisi yok" : hints.join(" / ");
}

} // namespace merovia
