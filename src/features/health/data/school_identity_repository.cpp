#include "features/health/data/school_identity_repository.h"

#include "base/clock.h"
#include "core/settings/system_settings.h"

namespace merovia {
namespace {

constexpr const char* nameKey = "school_name";
constexpr const char* logoPathKey = "school_logo_path";

} // namespace

SchoolIdentity SchoolIdentityRepository::load() const {
    guard().requireManageSystem();
    return {.name = SystemSettings::read(nameKey).value_or(""),
            .logoPath = SystemSettings::read(logoPathKey).value_or("")};
}

void SchoolIdentityRepository::save(const SchoolIdentity& identity) const {
    guard().requireManageSystem();
    if (isBlank(identity.name))
        throw ArgumentError("Okul adı boş bırakılamaz.");

    const Timestamp now = Clock::now();
    database().transaction([&] {
        SystemSettings::write(nameKey, identity.name.trimmed(), now);
        SystemSettings::write(logoPathKey, identity.logoPath.trimmed(), now);
    });
}

} // namespace merovia
