#include "features/calls/services/call_photo_service.h"

#include "core/logging/runtime_log_service.h"
#include "features/calls/data/call_repository.h"
#include "features/calls/domain/call_status.h"
#include "features/camera/data/camera_settings_repository.h"
#include "features/camera/services/camera_snapshot_service.h"

namespace merovia {
namespace {

/// Records how the photo went. A failure to record it must not turn into a failure of the photo.
void safeUpdatePhoto(Id callId, const QString& photoStatus, const QString& details,
                     const OptionalText& photoPath = std::nullopt) {
    try {
        CallRepository().updatePhoto(callId, photoStatus, details, photoPath);
    } catch (...) {
        // The call itself stands; its photo status stays as it was.
    }
}

ThrottledErrorLog& skippedPhotos() {
    static ThrottledErrorLog log("KAMERA_CAGRI_FOTOGRAFI", 60s);
    return log;
}

} // namespace

CallPhoto CallPhotoService::take(Id callId, const Student& student) {
    const OptionalText profilePhoto = nullIfBlank(student.photoPath);
    try {
        const CameraSettings settings = CameraSettingsRepository().load();
        if (!settings.isConfigured()) {
            safeUpdatePhoto(callId, PhotoStatus::noCamera,
                            "Kamera ayarları tamamlanmamış veya kamera kapalı.");
            return {.replacesPicture = false, .caption = "Kamera devre dışı; çağrı tamamlandı"};
        }
        safeUpdatePhoto(callId, PhotoStatus::capturing,
                        "Çağrı fotoğrafı bağımsız arka plan görevinde çekiliyor.");
        const QString schoolNumber = nullIfBlank(student.schoolNo).value_or(QString::number(student.id));
        const CameraSnapshotResult snapshot =
            CameraSnapshotService::captureCallSnapshot(settings, schoolNumber, student.id);
        safeUpdatePhoto(
            callId, PhotoStatus::stored,
            QString("%1x%2, %3 bayt").arg(snapshot.width).arg(snapshot.height).arg(snapshot.sizeBytes),
            snapshot.path);
        skippedPhotos().succeeded();
        return {.path = snapshot.path, .caption = "Fotoğraf hazır"};
    } catch (...) {
        const Failure failure = Failure::current();
        RuntimeLogService::writeError("KAMERA_CAGRI_FOTOGRAFI", failure,
                                      QString("CagriId=%1; OgrenciId=%2").arg(callId).arg(student.id));
        safeUpdatePhoto(callId, PhotoStatus::failed, failure.message());
        if (profilePhoto)
            return {.path = profilePhoto, .caption = "Kamera hatası; profil fotoğrafı gösteriliyor"};
        return {.caption = "Kamera hatası; çağrı etkilenmedi"};
    }
}

CallPhoto CallPhotoService::skip(Id callId) {
    const Failure skipped("Fotoğraf atlandı; kamera önceki çağrıların fotoğraflarına yetişemedi.");
    // Each call records its skip; the log hears of a rush of them once.
    skippedPhotos().failed(skipped);
    safeUpdatePhoto(callId, PhotoStatus::failed, skipped.message());
    return {.replacesPicture = false, .caption = "Kamera yetişemedi; fotoğraf atlandı"};
}

} // namespace merovia
