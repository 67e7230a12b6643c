/*
 * Keeps reduced JPEG copies of pupils' pictures in one folder and removes them again. store()
 * checks the source, reduces it and writes the copy under an unused name, then returns a
 * PendingPhoto that owns the file until keep() is called. A portrait that a pupil's row has named
 * is removed through deleteIfManaged() instead.
 */
#include "features/students/services/student_profile_photo_service.h"

#include "base/clock.h"
#include "base/files.h"
#include "base/images.h"
#include "base/paths.h"
#include "core/runtime/background.h"
#include "data/application_paths.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

constexpr qint64 maximumSourceBytes = 12 * 1024 * 1024;
constexpr JpegOptions portrait = {.maxDimension = 720, .quality = 82};

QString profileFolder() {
    return ApplicationPaths::photosFolder("profiles");
}

/// A clock that ticks coarsely, or was set back, must not make one portrait replace another.
QString unusedPath() {
    const QString folder = profileFolder();
    // If student_1000.jpg exists, student_1001.jpg is tried next, and so on until a name is free.
    for (qint64 microseconds = Clock::now().sinceEpoch().count();; ++microseconds) {
        const QString path = folder + QString("/student_%1.jpg").arg(microseconds);
        if (!QFile::exists(path))
            return normalizedPath(path);
    }
}

} // namespace

PendingPhoto::~PendingPhoto() {
    // The job takes its own copy of the path, since this object may be gone before the file is
    // removed.
    if (!isKept_)
        Background::run(
            nullptr, [path = path_] { QFile::remove(path); }, Callback(), FailureHandler());
}

std::shared_ptr<PendingPhoto> StudentProfilePhotoService::store(const QString& sourcePath) {
    OfflineSyncQueueService::refuseOnOfflineDevice(offlineRefusal);
    const QFileInfo source(sourcePath);
    if (!source.isFile())
        throw StateError("Seçilen fotoğraf bulunamadı.");
    // Tested before readFile(), so an oversized file is never read into memory. Exactly 12582912
    // bytes still pass.
    if (source.size() > maximumSourceBytes)
        throw StateError("Fotoğraf en fazla 12 MB olabilir.");
    const std::optional<JpegImage> reduced = reduceToJpeg(readFile(sourcePath), portrait);
    if (!reduced)
        throw FormatError("Fotoğraf dosyası okunamadı.");

    const QString path = unusedPath();
    writeFileAtomically(path, reduced->bytes);
    return std::make_shared<PendingPhoto>(path);
}

QImage StudentProfilePhotoService::load(const QString& path) {
    return decodeImage(readFileIfPresent(path).value_or(QByteArray()));
}

void StudentProfilePhotoService::deleteIfManaged(const OptionalText& path) {
    if (isBlank(path))
        return;
    const QFileInfo candidate(normalizedPath(path->trimmed()));
    const QString folder = profileFolder();
    // Each path lies inside the other only when both are the same folder. A file in a subfolder of
    // the portraits passes one test and fails the other.
    const bool isManaged = isPathInside(folder, candidate.path()) && isPathInside(candidate.path(), folder);
    if (isManaged && candidate.isFile() && !QFile::remove(candidate.filePath()))
        throw FileError("Dosya silinemedi: " + displayPath(candidate.filePath()));
}

} // namespace merovia
