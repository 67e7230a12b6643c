#include "core/runtime/disk_space_service.h"

#include "base/errors.h"
#include "data/application_paths.h"

#include <QDir>
#include <QStorageInfo>

namespace merovia {

std::optional<qint64> DiskSpaceService::freeBytesForPath(const QString& path) {
    const QString folder = QDir::fromNativeSeparators(path.trimmed());
    if (QDir::isRelativePath(folder) || folder.startsWith("//"))
        return std::nullopt;
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.bytesAvailable() >= 0 ? std::optional(disk.bytesAvailable()) : std::nullopt;
}

void DiskSpaceService::checkDataRoot() {
    const std::optional<qint64> freeBytes = freeBytesForPath(ApplicationPaths::dataRoot());
    if (freeBytes && *freeBytes < criticalFreeBytes) {
        throw StateError(
            QString(
                "Kritik boş disk alanı: %1 bayt. Yeni veritabanı yedeği boş alan açılana kadar alınmayacak.")
                .arg(*freeBytes));
    }
}

} // namespace merovia
