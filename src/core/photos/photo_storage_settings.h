#pragma once

#include "core/security/repository.h"

namespace merovia {

/// How many call photos the school keeps, and how large they are taken.
struct PhotoStorageSettings {
    qint64 maxCount = 1000;
    qint64 maxStorageMb = 5120;
    qint64 retentionDays = 90; ///< only carried along: the cleanup goes by count and size
    int maxDimension = 1280;
    int jpegQuality = 75;
    bool deleteOnStudentDeactivate = false;

    /// The limits cannot be switched off.
    static constexpr bool autoCleanup = true;

    /// How the audit trail names the way in which photos are removed.
    static constexpr const char* cleanupMethod = "EN_ESKI_GUN_TOPLU_KALICI_SILME";

    bool operator==(const PhotoStorageSettings&) const = default;
};

/// Reads the photo limits for anybody, and writes them for those who may manage the system.
class PhotoStorageSettingsRepository : public Repository {
public:
    using Repository::Repository;

    /// A value that is missing or no number gives its default.
    PhotoStorageSettings load() const;
    void save(const PhotoStorageSettings& settings) const;
};

} // namespace merovia
