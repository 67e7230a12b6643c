#include "features/school/data/school_order_profile_repository.h"

#include "base/errors.h"
#include "base/files.h"
#include "core/format/turkish_phone.h"
#include "data/application_paths.h"

namespace merovia {
namespace {

QString profilePath() {
    return ApplicationPaths::configFolder() + "/school_order_profile.json";
}

SchoolOrderProfile write(const SchoolOrderProfile& profile) {
    const Json stored = profile.toJson();
    writeFileAtomically(profilePath(), toJsonBytes(stored, 2));
    return SchoolOrderProfile::fromJson(stored);
}

} // namespace

SchoolOrderProfile SchoolOrderProfileRepository::load() {
    try {
        return SchoolOrderProfile::fromJson(tryParseJson(readFile(profilePath())).value_or(Json()));
    } catch (const FileError&) {
        return {};
    }
}

SchoolOrderProfile SchoolOrderProfileRepository::save(const SchoolOrderProfile& profile) {
    SchoolOrderProfile normalized = profile;
    normalized.phone = TurkishPhoneNormalizer::normalize(profile.phone);
    if (!normalized.isComplete())
        throw FormatError("Okul adı, yetkili, geçerli e-posta ve telefon zorunludur.");
    return write(normalized);
}

void SchoolOrderProfileRepository::saveSetupEmail(const QString& email) {
    if (!SchoolOrderProfile::isValidEmail(email))
        throw FormatError("Geçerli bir okul e-posta adresi girin.");
    SchoolOrderProfile profile = load();
    profile.email = email;
    write(profile);
}

} // namespace merovia
