#include "features/school/domain/school_order_profile.h"

#include "base/clock.h"

#include <QRegularExpression>

namespace merovia {

SchoolOrderProfile SchoolOrderProfile::fromJson(const Json& object) {
    return {
        .schoolName = textOf(member(object, "school_name")),
        .contactName = textOf(member(object, "contact_name")),
        .email = textOf(member(object, "email")),
        .phone = textOf(member(object, "phone")),
    };
}

Json SchoolOrderProfile::toJson() const {
    return {
        {"school_name", schoolName.trimmed()}, {"contact_name", contactName.trimmed()},
        {"email", email.trimmed().toLower()},  {"phone", phone.trimmed()},
        {"updated_at", Clock::now().toIso()},
    };
}

bool SchoolOrderProfile::isValidEmail(const QString& text) {
    // A blank is any white space, also the no-break one that an address copied from a page brings along.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(R"([^\s@]+@[^\s@]+\.[^\s@]+)"),
                                     QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text.trimmed()).hasMatch();
}

bool SchoolOrderProfile::isComplete() const {
    return !isBlank(schoolName) && !isBlank(contactName) && isValidEmail(email) && !isBlank(phone);
}

} // namespace merovia
