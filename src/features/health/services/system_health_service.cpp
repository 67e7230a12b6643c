/*
 * Gathers one snapshot of the installation from the recovery, disk, memory and path services.
 * Local helpers add what has to be read from folders: the file totals and the heartbeat files. A
 * heartbeat file that cannot be read does not stop the collection. The helpers keep no state
 * between calls.
 */
#include "features/health/services/system_health_service.h"

#include "base/errors.h"
#include "base/files.h"
#include "core/recovery/database_recovery_service.h"
#include "core/runtime/disk_space_service.h"
#include "core/runtime/runtime_health_monitor.h"
#include "data/application_paths.h"
#include "os/resources.h"

#include <QDirIterator>

namespace merovia {
namespace {

// Counts hidden files and those in subfolders, but no symbolic links. Files of 10 and 30 bytes
// give a count of 2 and a total of 40; a folder that does not exist gives zeros.
FolderUsageInfo usageOf(const QString& folder) {
    FolderUsageInfo usage;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        ++usage.fileCount;
        usage.totalBytes += files.nextFileInfo().size();
    }
    return usage;
}

std::optional<Json> tryReadJson(const QString& path) {
    try {
        return tryParseJson(readFile(path));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::vector<HeartbeatInfo> heartbeatsIn(const QDir& folder) {
    std::vector<HeartbeatInfo> heartbeats;
    for (const QString& name :
         folder.entryList({"runtime_heartbeat_*.json"}, QDir::Files | QDir::CaseSensitive)) {
        // A file that cannot be read or parsed counts as an empty object, so it is still listed by
        // name, without its values. Valid JSON of another kind, such as an array, is skipped.
        const Json content = tryReadJson(folder.filePath(name)).value_or(Json::object());
        if (!content.is_object())
            continue;
        heartbeats.push_back({.fileName = name,
                              .timestamp = Timestamp::tryParse(textOf(member(content, "timestamp"))),
                              .rssBytes = integerOf(member(content, "rss_bytes"))});
    }
    // Newest first. Being stable, the sort leaves files with equal timestamps in the order of the
    // folder listing.
    std::ranges::stable_sort(heartbeats, std::greater(), &HeartbeatInfo::timestamp);
    return heartbeats;
}

/// The health monitor samples only where it runs, the call computer; the system keeps every process's peak.
qint64 peakResidentBytes(qint64 currentBytes) {
    return std::max({RuntimeHealthMonitor::peakRssBytes(), os::peakResidentMemoryBytes(), currentBytes});
}

} // namespace

SystemHealthSnapshot SystemHealthService::collect() {
    const QString dataRoot = ApplicationPaths::dataRoot();
    const QString databaseFile = ApplicationPaths::databaseFile();
    const QString logsFolder = dataRoot + "/logs"; // ApplicationPaths would create it
    const DatabaseFileCheckResult check = DatabaseMaintenanceService::inspectDatabaseFile(databaseFile);
    // Read once for both memory fields: a second reading could exceed the peak worked out from the
    // first. With the current value among the candidates, the peak is never shown below it.
    const qint64 residentBytes = os::residentMemoryBytes();
    // An exception from any of these calls leaves the function, so the caller gets a full snapshot
    // or none.
    return {
        .currentRssBytes = residentBytes,
        .peakRssBytes = peakResidentBytes(residentBytes),
        .dataRootPath = dataRoot,
        .databasePath = databaseFile,
        .databaseSizeBytes = QFileInfo(databaseFile).size(),
        .integrityOk = check.isHealthy,
        .integrityMessage = check.message,
        .freeDiskBytes = DiskSpaceService::freeBytesForPath(dataRoot),
        .photoUsage = usageOf(ApplicationPaths::photosFolder("calls")),
        .logUsage = usageOf(logsFolder),
        .backups = DatabaseMaintenanceService::listBackups(),
        .heartbeats = heartbeatsIn(logsFolder),
        .pendingRestore = DatabaseRecoveryService::getPendingRestore(),
    };
}

} // namespace merovia
