#pragma once

#include "core/recovery/database_maintenance_service.h"
#include "core/recovery/pending_database_restore.h"

namespace merovia {

/// The files of a folder and of all the folders below it.
struct FolderUsageInfo {
    qint64 fileCount = 0;
    qint64 totalBytes = 0;
};

/// What a monitored process last said of itself.
struct HeartbeatInfo {
    QString fileName;
    std::optional<Timestamp> timestamp;
    std::optional<qint64> rssBytes;
};

/// The state of the installation on this PC at one moment.
struct SystemHealthSnapshot {
    qint64 currentRssBytes = 0;
    qint64 peakRssBytes = 0;
    QString dataRootPath;
    QString databasePath;
    qint64 databaseSizeBytes = 0;
    bool integrityOk = false;
    QString integrityMessage;
    std::optional<qint64> freeDiskBytes;
    FolderUsageInfo photoUsage;
    FolderUsageInfo logUsage;
    std::vector<DatabaseBackupInfo> backups;
    std::vector<HeartbeatInfo> heartbeats; ///< newest first
    std::optional<PendingDatabaseRestore> pendingRestore;
};

} // namespace merovia
