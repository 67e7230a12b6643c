#pragma once

#include "base/text.h"

#include <QImage>

#include <atomic>
#include <memory>

namespace merovia {

/// A stored photo that no pupil's row names yet. Its file goes with the last owner unless it was kept, so
/// neither a form that closes nor a save that outlives its form can leave the wrong thing behind.
class PendingPhoto {
public:
    explicit PendingPhoto(QString path) : path_(std::move(path)) {}
    ~PendingPhoto();

    const QString& path() const { return path_; }
    void keep() { isKept_ = true; }

private:
    QString path_;
    std::atomic<bool> isKept_ = false;
};

/// The pupils' portraits, in a folder of their own.
class StudentProfilePhotoService {
public:
    /// No event carries a photo, so an offline management PC neither takes nor removes one.
    static constexpr const char* offlineRefusal = "öğrenci fotoğrafı değiştirilemez";

    /// Stores an upright, reduced JPEG copy of a picture. A file that is refused leaves nothing behind.
    static std::shared_ptr<PendingPhoto> store(const QString& sourcePath);

    /// Null when the file is missing or no picture.
    static QImage load(const QString& path);

    /// Deletes the file only when it lies directly in the portraits' folder.
    static void deleteIfManaged(const OptionalText& path);
};

} // namespace merovia
