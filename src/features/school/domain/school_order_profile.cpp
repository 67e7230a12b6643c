#include "features/school/domain/school_order_profile.h"

#include "base/clock.h"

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
    return matchesWhole(text.trimmed(), R"([^\s@]+@[^\s@]+\.[^\s@]+)");
}

bool SchoolOrderProfile::isComplete() const {
    return !isBlank(schoolName) && !isBlank(contactName) && isValidEmail(email) && !isBlank(phone);
}

} // namespace merovia
