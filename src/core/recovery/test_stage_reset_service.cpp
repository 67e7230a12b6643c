#include "core/recovery/test_stage_reset_service.h"

#include "base/clock.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/json.h"
#include "core/recovery/database_files.h"
#include "core/recovery/live_database_file.h"
#include "data/application_paths.h"
#include "os/resources.h"

#include <QDir>

namespace merovia {
namespace {

constexpr const char* requestName = "test_stage_reset.json";

QString requestPath() {
    return ApplicationPaths::recoveryFolder() + '/' + requestName;
}

QString readRequester() {
    constexpr const char* unknown = "BILINMEYEN";
    try {
        const Json request = tryParseJson(readFile(requestPath())).value_or(Json());
        return optionalTextOf(member(request, "requested_by")).value_or(unknown);
    } catch (const FileError&) {
        return unknown;
    }
}

/// A link goes as a link; what it points to stays.
bool removeEntry(const QFileInfo& entry) {
    if (entry.isJunction())
        return QDir().rmdir(entry.filePath());
    if (entry.isDir() && !entry.isSymLink())
        return QDir(entry.filePath()).removeRecursively();
    return QFile::remove(entry.filePath());
}

void removeDataFolders() {
    const QDir root(ApplicationPaths::dataRoot());
    for (const char* name : {"database", "photos", "reports", "secure_backups"}) {
        if (const QFileInfo folder(root, name); folder.exists() && !removeEntry(folder))
            throw FileError("Klasör silinemedi: " + displayPath(folder.filePath()));
    }
    os::flushFolder(root.path());
}

void clearRecoveryFolder() {
    const QDir folder(ApplicationPaths::recoveryFolder());
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : folder.entryInfoList(everything)) {
        if (entry.fileName() != requestName && entry.fileName() != RecoveryLock::fileName)
            removeEntry(entry);
    }
}

} // namespace

void TestStageResetService::scheduleReset() {
    const Json request = {
        {"requested_at", Clock::now().toIso()},
        {"requested_by", "YONETIM"},
        {"preserve", Json::array({"logs"})},
    };
    writeFileAtomically(requestPath(), toJsonBytes(request));
    os::flushFolder(ApplicationPaths::recoveryFolder());
}

OptionalText TestStageResetService::applyPendingResetIfAny() {
    // Looked for under the lock: of two modes that start together, the second must not wipe the new database.
    const RecoveryLock lock;
    if (!QFile::exists(requestPath()))
        return std::nullopt;

    const QString requester = readRequester();
    LiveDatabaseFile(lock).requireUnused();
    removeDataFolders();
    clearRecoveryFolder();
    database_files::remove(requestPath());
    return "Deneme verileri sifirlandi. Veritabani, fotograflar, raporlar ve yedekler temizlendi. Hata loglari korundu. Isteyen=" +
           requester;
}

} // namespace merovia
