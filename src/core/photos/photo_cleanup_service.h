#pragma once

#include "core/security/repository.h"

namespace merovia {

/// Room that must stay free for photos that are about to be written.
struct PhotoReservation {
    qint64 reservedPhotoCount = 0;
    qint64 reservedBytes = 0;
};

struct PhotoCleanupResult {
    int deletedCount = 0;
    qint64 remainingCount = 0;
    qint64 remainingBytes = 0;
};

/// Deletes call photos for good, clearing their references in `calls` and auditing each file. A call's photo
/// is found again only when its path was stored as `normalizedPath` gives it.
class PhotoCleanupService : public Repository {
public:
    using Repository::Repository;

    /// Deletes whole days, oldest first, until the folder is within the stored limits.
    PhotoCleanupResult run(const PhotoReservation& reservation = {}) const;

    /// Answers how many photos were deleted. A stored path outside the call-photo folder is only reported.
    /// The caller has checked the rights.
    int deleteForStudent(Id studentId) const;

private:
    struct Reason {
        QString code;
        QString photoStatus;
    };

    bool deletePhoto(const QString& path, const Reason& reason) const;
    void auditAsSystem(const QString& action, const QString& category, const QString& details) const;
};

} // namespace merovia
