#include "features/camera/services/camera_snapshot_service.h"

#include "base/clock.h"
#include "base/files.h"
#include "base/images.h"
#include "base/paths.h"
#include "core/net/http_client.h"
#include "core/photos/photo_cleanup_service.h"
#include "core/photos/photo_storage_settings.h"
#include "core/runtime/periods.h"
#include "data/application_paths.h"
#include "features/camera/domain/camera_address.h"

#include <mutex>
#include <thread>

namespace merovia {
namespace {

constexpr const char* callFolder = "calls";

struct PictureSize {
    int maxDimension;
    int jpegQuality;
};

/// Where a picture goes and how it is named.
struct Target {
    QString prefix;
    QString folder;
    QString suffix;
};

/// A camera that let a request run out of time.
class SilentCameraException : public CameraSnapshotException {
public:
    SilentCameraException() : CameraSnapshotException("Kamera 4 saniye içinde yanıt vermedi.") {}
};

/// The camera that last let a call picture run out of time, and until when the calls try it only once. A hung
/// camera would otherwise hold each call's photo for every attempt on every channel, while the calls come
/// faster than that.
class SilentCameraMemory {
public:
    bool isSilent(const QString& camera) const {
        const std::lock_guard lock(mutex_);
        return camera == camera_ && std::chrono::steady_clock::now() < until_;
    }

    void timedOut(const QString& camera) {
        const std::lock_guard lock(mutex_);
        camera_ = camera;
        until_ = std::chrono::steady_clock::now() + periods().cameraBackOff;
    }

    void answered(const QString& camera) {
        const std::lock_guard lock(mutex_);
        if (camera == camera_)
            camera_.clear();
    }

private:
    mutable std::mutex mutex_;
    QString camera_;
    std::chrono::steady_clock::time_point until_;
};

SilentCameraMemory& silentCamera() {
    static SilentCameraMemory memory;
    return memory;
}

/// The camera's answer, as far as it is one picture.
QByteArray fetchPicture(const QUrl& url, const CameraSettings& settings) {
    const HttpRequest request = {
        .url = url,
        .timeLimit = periods().cameraLimit,
        .bodyTimeLimit = periods().cameraLimit,
        .maximumAnswerBytes = CameraSnapshotService::maximumPictureBytes,
        .credentials = HttpRequest::Credentials{settings.username.trimmed(), settings.password},
    };
    HttpAnswer answer;
    try {
        answer = HttpClient::send(request);
    } catch (const TimeoutError&) {
        throw SilentCameraException();
    } catch (const AnswerTooLargeError&) {
        throw CameraSnapshotException("Kamera görüntüsü güvenli RAM sınırından büyük.");
    } catch (const NetworkError& error) {
        throw CameraSnapshotException("Kamera ağına ulaşılamadı: " + error.message());
    }

    if (answer.status == 401)
        throw CameraSnapshotException("Kamera kullanıcı adı veya parolası hatalı.");
    if (answer.status == 404)
        throw CameraSnapshotException("Fotoğraf kanalı bulunamadı: " + url.toString(QUrl::RemoveUserInfo));
    if (answer.status != 200)
        throw CameraSnapshotException(QString("Kamera HTTP %1 yanıtı verdi.").arg(answer.status));
    if (answer.body.isEmpty())
        throw CameraSnapshotException("Kamera boş görüntü döndürdü.");
    return answer.body;
}

JpegImage processPicture(const QByteArray& picture, const PictureSize& size) {
    try {
        const std::optional<JpegImage> processed =
            reduceToJpeg(picture, {.maxDimension = size.maxDimension,
                                   .quality = size.jpegQuality,
                                   .upright = JpegOptions::Upright::WhenScaled});
        if (!processed)
            throw FormatError("Kameradan gelen görüntü JPEG olarak çözülemedi.");
        return *processed;
    } catch (const Error& error) {
        throw CameraSnapshotException("Kameradan gelen görüntü işlenemedi: " + error.message());
    }
}

/// Names the picture, makes room for a call picture, and writes it.
CameraSnapshotResult store(const JpegImage& picture, const Target& target) {
    const QString folder = ApplicationPaths::photosFolder(target.folder);
    QString name = target.prefix + '_' + camera_address::timestampForFileName(Clock::now());
    if (!target.suffix.isEmpty())
        name += '_' + target.suffix;
    const QString path = normalizedPath(folder + '/' + name + ".jpg");
    if (target.folder == callFolder) {
        try {
            PhotoCleanupService().run({.reservedPhotoCount = 1, .reservedBytes = picture.bytes.size()});
        } catch (...) {
            // The limits are checked again with the next picture; this one is kept all the same.
        }
    }
    writeFileAtomically(path, picture.bytes);
    return {.path = path,
            .width = picture.size.width(),
            .height = picture.size.height(),
            .sizeBytes = picture.bytes.size()};
}

/// Tries the configured channel twice and the usual ones once each, until one gives a picture. A call picture
/// from a camera that has just failed to answer in time is tried once.
CameraSnapshotResult capture(const CameraSettings& settings, const Target& target) {
    if (!settings.isConfigured())
        throw CameraSnapshotException("Kamera IP, kullanıcı adı ve parola bilgileri eksik.");
    const PhotoStorageSettings storage = PhotoStorageSettingsRepository().load();
    const PictureSize size = {.maxDimension = storage.maxDimension, .jpegQuality = storage.jpegQuality};
    const QString host = camera_address::normalizedHost(settings.host);
    const bool isCall = target.folder == callFolder;
    const QString camera = host + ':' + QString::number(settings.port);
    const bool triesOnce = isCall && silentCamera().isSilent(camera);

    std::optional<Failure> lastFailure;
    const QStringList channels = camera_address::channelsToTry(settings.channel);
    for (const QString& channel : channels) {
        const int attempts = channel == channels.first() ? 2 : 1;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            try {
                const QUrl url = camera_address::pictureUrl(host, settings.port, channel);
                const CameraSnapshotResult stored =
                    store(processPicture(fetchPicture(url, settings), size), target);
                if (isCall)
                    silentCamera().answered(camera);
                return stored;
            } catch (const SilentCameraException&) {
                if (isCall)
                    silentCamera().timedOut(camera);
                lastFailure = Failure::current();
            } catch (const CameraSnapshotException& error) {
                // Wrong credentials stay wrong on every channel, and each try could count against a lock-out.
                if (error.isAuthenticationFailure())
                    throw;
                lastFailure = Failure::current();
            } catch (...) {
                lastFailure = Failure::current();
            }
            if (triesOnce)
                break;
            if (attempt < attempts)
                std::this_thread::sleep_for(periods().cameraRetryPause);
        }
        if (triesOnce)
            break;
    }
    if (lastFailure->is<CameraSnapshotException>())
        throw CameraSnapshotException(lastFailure->message());
    throw CameraSnapshotException("Kameradan fotoğraf alınamadı: " + lastFailure->message());
}

} // namespace

CameraSnapshotResult CameraSnapshotService::captureCallSnapshot(const CameraSettings& settings,
                                                                const QString& schoolNumber, Id studentId) {
    const QString suffix =
        "ogrenci_" + camera_address::safeFilePart(schoolNumber, QString::number(studentId));
    return capture(settings, {.prefix = "cagri", .folder = callFolder, .suffix = suffix});
}

CameraSnapshotResult CameraSnapshotService::captureTestSnapshot(const CameraSettings& settings) {
    return capture(settings, {.prefix = "kamera_test", .folder = "camera_tests", .suffix = {}});
}

} // namespace merovia
