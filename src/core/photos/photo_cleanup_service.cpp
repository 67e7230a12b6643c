#include "core/photos/photo_cleanup_service.h"

#include "base/files.h"
#include "base/paths.h"
#include "core/photos/photo_storage_settings.h"
#include "data/application_paths.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <limits>
#include <map>

namespace merovia {
namespace {

constexpr qint64 bytesPerMegabyte = 1024 * 1024;

struct Photo {
    QString path;
    qint64 bytes;
};

QString callPhotoFolder() {
    return ApplicationPaths::photosFolder("calls");
}

/// The name is trusted before the file's time, which a copy to another disk changes.
QDate captureDayOf(const QFileInfo& file) {
    enum Group { Year = 1, Month, Day, Hour, Minute, Second };
    static const QRegularExpression stamp(
        R"(_(\d{4})(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(?:_ogrenci_[0-9A-Za-z_-]+)?\.jpg\z)",
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = stamp.match(file.fileName());
    if (!match.hasMatch())
        return file.lastModified().date();

    // Parts that are out of range carry over, as month 13 into the next year.
    using namespace std::chrono;
    const auto number = [&match](Group group) { return match.capturedView(group).toInt(); };
    const days carried = floor<days>(hours(number(Hour)) + minutes(number(Minute)) + seconds(number(Second)));
    return QDate(number(Year), 1, 1).addMonths(number(Month) - 1).addDays(number(Day) - 1 + carried.count());
}

std::map<QDate, std::vector<Photo>> photosByDay() {
    const QDir folder(callPhotoFolder());
    if (!folder.isReadable())
        throw FileError("Klasör okunamadı: " + displayPath(folder.path()));

    std::map<QDate, std::vector<Photo>> days;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        if (file.fileName().endsWith(".jpg", Qt::CaseInsensitive))
            days[captureDayOf(file)].push_back({file.filePath(), file.size()});
    }
    return days;
}

bool fitsLimits(const PhotoCleanupResult& state, const PhotoReservation& reservation,
                const PhotoStorageSettings& settings) {
    constexpr qint64 largestLimit = std::numeric_limits<qint64>::max() / bytesPerMegabyte;
    const qint64 byteLimit =
        std::clamp(settings.maxStorageMb, -largestLimit, largestLimit) * bytesPerMegabyte;
    return reservation.reservedPhotoCount + state.remainingCount <= settings.maxCount &&
           reservation.reservedBytes + state.remainingBytes <= byteLimit;
}

QString summaryOf(const PhotoCleanupResult& result, const PhotoStorageSettings& settings) {
    return QString("Silinen=%1; Kalan=%2; KalanBayt=%3; AdetSiniri=%4; AlanMB=%5; Yontem=%6")
        .arg(result.deletedCount)
        .arg(result.remainingCount)
        .arg(result.remainingBytes)
        .arg(settings.maxCount)
        .arg(settings.maxStorageMb)
        .arg(PhotoStorageSettings::cleanupMethod);
}

} // namespace

PhotoCleanupResult PhotoCleanupService::run(const PhotoReservation& reservation) const {
    const PhotoStorageSettings settings = PhotoStorageSettingsRepository(session()).load();
    const auto days = photosByDay();

    PhotoCleanupResult result;
    for (const auto& [day, photos] : days) {
        result.remainingCount += std::ssize(photos);
        for (const Photo& photo : photos)
            result.remainingBytes += photo.bytes;
    }

    for (const auto& [day, photos] : days) {
        if (fitsLimits(result, reservation, settings))
            break;
        const Reason reason = {"SINIR_ASILDI_ESKI_GUN_" + isoDate(day), "TEMIZLENDI"};
        bool isDayGone = true;
        for (const Photo& photo : photos) {
            if (!deletePhoto(photo.path, reason)) {
                isDayGone = false;
                continue;
            }
            ++result.deletedCount;
            --result.remainingCount;
            result.remainingBytes -= photo.bytes;
        }
        // Newer photos never pay for older ones that cannot be deleted.
        if (!isDayGone)
            break;
    }

    auditAsSystem("TEMIZLIK_TAMAMLANDI", "FOTOGRAF", summaryOf(result, settings));
    return result;
}

int PhotoCleanupService::deleteForStudent(Id studentId) const {
    const std::vector<QString> paths =
        database().query("SELECT photo_path FROM calls WHERE student_id = ? AND photo_path IS NOT NULL",
                         {studentId}, [](const Row& row) { return row.text("photo_path"); });
    const QString folder = callPhotoFolder();
    const Reason reason = {QString("OGRENCI_PASIF_%1").arg(studentId), "OGRENCI_PASIF_TEMIZLENDI"};

    int deletedCount = 0;
    for (const QString& path : paths) {
        if (isBlank(path))
            continue;
        if (isPathInside(folder, path)) {
            deletedCount += deletePhoto(path, reason) ? 1 : 0;
        } else {
            auditAsSystem("FOTOGRAF_YOLU_REDDEDILDI", "DUREVIRK",
                          QString("Ogrenci=%1; Dosya=%2; Neden=IZINLI_KLASOR_DISI")
                              .arg(QString::number(studentId), QFileInfo(path).fileName()));
        }
    }
    return deletedCount;
}

bool PhotoCleanupService::deletePhoto(const QString& path, const Reason& reason) const {
    const QString storedPath = normalizedPath(path);
    if (!QFile::remove(storedPath) && QFile::exists(storedPath))
        return false;
    try {
        database().transaction([&] {
            // The desk's index on photo_path keeps this from reading every call.
            database().update("calls", {{"photo_path", std::nullopt}, {"photo_status", reason.photoStatus}},
                              "photo_path = ?", {storedPath});
            auditAsSystem(
                "DOSYA_KALICI_SILINDI", "FOTOGRAF",
                QString("%1; Dosya=%2; CopKutusu=false").arg(reason.code, QFileInfo(storedPath).fileName()));
        });
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

void PhotoCleanupService::auditAsSystem(const QString& action, const QString& category,
                                        const QString& details) const {
    audit({.action = action, .category = category, .details = details, .actorUsername = "SYSTEM"});
}

} // namespace merovia
