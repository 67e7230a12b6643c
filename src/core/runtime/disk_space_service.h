#pragma once

#include <QString>

#include <optional>

namespace merovia {

/// Tells how much room is left on a disk.
class DiskSpaceService {
public:
    /// With less than this no backup is made, and the school is warned.
    static constexpr qint64 criticalFreeBytes = 512LL * 1024 * 1024;

    /// None when it cannot be told: for a relative path, a network share or a missing folder.
    static std::optional<qint64> freeBytesForPath(const QString& path);

    /// Throws StateError when the data root's disk is known to be critically full.
    static void checkDataRoot();
};

} // namespace merovia
