#include "core/photos/photo_storage_settings.h"

#include "base/clock.h"
#include "core/settings/system_settings.h"

#include <utility>

namespace merovia {
namespace {

constexpr const char* maxCountKey = "photo_max_count";
constexpr const char* maxStorageKey = "photo_max_storage_mb";
constexpr const char* retentionKey = "photo_retention_days";
constexpr const char* maxDimensionKey = "photo_max_dimension";
constexpr const char* jpegQualityKey = "photo_jpeg_quality";
constexpr const char* autoCleanupKey = "photo_auto_cleanup";
constexpr const char* deleteOnDeactivateKey = "photo_delete_on_student_deactivate";

template <typename Number>
Number storedNumber(const char* key, Number fallback) {
    bool isNumber = false;
    const qint64 number = SystemSettings::read(key).value_or("").toLongLong(&isNumber);
    return isNumber && std::in_range<Number>(number) ? static_cast<Number>(number) : fallback;
}

QString auditDetailsOf(const PhotoStorageSettings& settings) {
    return QString(
               "Adet=%1; AlanMB=%2; Boyut=%3; Kalite=%4; Otomatik=true; Yontem=%5; PasifOgrenciTemizligi=%6")
        .arg(settings.maxCount)
        .arg(settings.maxStorageMb)
        .arg(settings.maxDimension)
        .arg(settings.jpegQuality)
        .arg(PhotoStorageSettings::cleanupMethod, boolText(settings.deleteOnStudentDeactivate));
}

} // namespace

PhotoStorageSettings PhotoStorageSettingsRepository::load() const {
    return database().readTransaction([] {
        const PhotoStorageSettings defaults;
        return PhotoStorageSettings{
            .maxCount = storedNumber(maxCountKey, defaults.maxCount),
            .maxStorageMb = storedNumber(maxStorageKey, defaults.maxStorageMb),
            .retentionDays = storedNumber(retentionKey, defaults.retentionDays),
            .maxDimension = storedNumber(maxDimensionKey, defaults.maxDimension),
            .jpegQuality = storedNumber(jpegQualityKey, defaults.jpegQuality),
            .deleteOnStudentDeactivate = SystemSettings::read(deleteOnDeactivateKey) == "true",
        };
    });
}

void PhotoStorageSettingsRepository::save(const PhotoStorageSettings& settings) const {
    const AppUser user = guard().requireManageSystem();
    const Timestamp now = Clock::now();
    database().transaction([&] {
        SystemSettings::write(maxCountKey, QString::number(settings.maxCount), now);
        SystemSettings::write(maxStorageKey, QString::number(settings.maxStorageMb), now);
        SystemSettings::write(retentionKey, QString::number(settings.retentionDays), now);
        SystemSettings::write(maxDimensionKey, QString::number(settings.maxDimension), now);
        SystemSettings::write(jpegQualityKey, QString::number(settings.jpegQuality), now);
        SystemSettings::write(autoCleanupKey, boolText(PhotoStorageSettings::autoCleanup), now);
        SystemSettings::write(deleteOnDeactivateKey, boolText(settings.deleteOnStudentDeactivate), now);
        audit({.action = "AYAR_GUNCELLENDI",
               .category = "FOTOGRAF",
               .details = auditDetailsOf(settings),
               .actorUsername = user.username,
               .createdAt = now});
    });
}

} // namespace merovia
