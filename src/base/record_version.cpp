/*
 * Detects that a record changed between reading and saving, by comparing the update time that the
 * editor sent with the stored one.
 */
#include "base/record_version.h"

namespace merovia {

StaleRecordError::StaleRecordError(std::source_location origin)
    : StateError(
          "Bu kayıt siz düzenlerken başka bir bilgisayarda değiştirildi. Kaydı yeniden açıp değişikliğinizi tekrar yapın.",
          origin) {}

std::optional<ReadVersion> ReadVersion::fromJson(const Json& body, const char* key) {
    if (!body.contains(key))
        return std::nullopt;
    const Json& value = body.at(key);
    if (!value.is_null() && !value.is_string())
        throw FormatError(QString("%1 alanı geçersiz.").arg(key));
    // A JSON null gives a version without a time, which is still checked, unlike a missing key.
    return ReadVersion{optionalTextOf(value)};
}

void ReadVersion::requireCurrent(const OptionalText& storedUpdatedAt) const {
    // Two missing times are equal, so a record that is still absent passes and one created
    // meanwhile throws.
    if (storedUpdatedAt != updatedAt)
        throw StaleRecordError();
}

} // namespace merovia
