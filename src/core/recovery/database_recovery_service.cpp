/*
 * Carries a chosen backup over a restart into the place of the live database. scheduleRestore
 * checks it, stages a copy in the recovery folder and writes a JSON descriptor with the copy's
 * SHA-256. At the next start applyPendingRestoreIfAny reads the descriptor, tests the staged copy
 * again and lets LiveDatabaseFile do the swap. The descriptor is what makes a restore pending, so
 * it is written last and removed first. A failed restore archives it, except when the database is
 * in use.
 */
#include "core/recovery/database_recovery_service.h"

#include "base/clock.h"
#include "base/files.h"
#include "base/paths.h"
#include "core/logging/runtime_log_service.h"
#include "core/recovery/database_files.h"
#include "core/recovery/live_database_file.h"
#include "data/application_paths.h"
#include "data/database/database_failure.h"
#include "os/resources.h"

#include <QFileInfo>

namespace merovia {
namespace {

// Has to stay in lower case, because checkStagedCopy compares it with a lower-cased file name.
constexpr const char* stagedName = "pending_database_restore.db";
// For a file that passes quick_check but is not restorable, where check.message would only say
// "ok".
constexpr const char* foreignDatabase = "Dosya bir Merovia veritabanı değil.";

QString descriptorPath() {
    return ApplicationPaths::recoveryFolder() + "/pending_database_restore.json";
}

QString stagedPath() {
    return ApplicationPaths::recoveryFolder() + '/' + stagedName;
}

PendingDatabaseRestore readDescriptor() {
    // An unreadable file throws in readFile, while text that is not JSON goes on as an empty Json
    // and is left to fromJson to judge.
    return PendingDatabaseRestore::fromJson(tryParseJson(readFile(descriptorPath())).value_or(Json()));
}

void checkChosenBackup(const QString& path) {
    if (!database_files::hasContent(path))
        throw StateError("Seçilen yedek dosyası bulunamadı veya boş.");
    const QFileInfo folder(DatabaseMaintenanceService::databaseBackupFolder());
    // Canonical paths have links and ".." resolved, so a link in the backup folder that leads
    // elsewhere is refused. They exist only for existing files, hence the content test above.
    if (!isPathInside(folder.canonicalFilePath(), QFileInfo(path).canonicalFilePath()))
        throw StateError("Seçilen dosya güvenli yedek klasöründe değil.");

    const DatabaseFileCheckResult check = DatabaseMaintenanceService::inspectDatabaseFile(path);
    // Asked before isRestorable to give the version its own message, and only for a healthy file,
    // since a failed inspection leaves the version at 0.
    if (check.isHealthy && !check.hasKnownVersion())
        throw StateError(QString("Yedek şema sürümü desteklenmiyor: %1").arg(check.userVersion));
    if (!check.isRestorable())
        throw StateError("Seçilen yedek bozuk: " + (check.isHealthy ? foreignDatabase : check.message));
}

// Repeats the checks of scheduling, because the descriptor and the copy have lain on the disk
// since then. Path and name come from the descriptor and are tested before the file is opened.
void checkStagedCopy(const PendingDatabaseRestore& restore) {
    if (!isPathInside(ApplicationPaths::recoveryFolder(), restore.stagedPath))
        throw StateError("Hazırlanan yedek güvenli geri yükleme klasöründe değil.");
    if (QFileInfo(restore.stagedPath).fileName().toLower() != stagedName)
        throw StateError("Hazırlanan geri yükleme dosyasının adı geçersiz.");
    if (!database_files::hasContent(restore.stagedPath))
        throw StateError("Hazırlanan geri yükleme dosyası bulunamadı.");
    if (database_files::sha256Of(restore.stagedPath) != restore.sha256)
        throw StateError("Hazırlanan yedeğin SHA256 doğrulaması başarısız.");

    // The hash shows that the copy is unchanged; this shows that the build now running can work
    // with it.
    const DatabaseFileCheckResult check = DatabaseMaintenanceService::inspectDatabaseFile(restore.stagedPath);
    if (!check.isRestorable())
        throw StateError("Hazırlanan yedek kullanılamıyor: " +
                         (check.isHealthy ? foreignDatabase : check.message));
}

QString descriptorText() {
    try {
        return QString::fromUtf8(readFile(descriptorPath()));
    } catch (const FileError&) {
        // The archive is then written with an empty request, so the reason for the failure is
        // still recorded.
        return {};
    }
}

/// Runs a step of tidying up whose failure must not hide how the restore itself went.
void tidyUp(const std::function<void()>& step, const QString& details = {}) {
    // Only a FileError is logged and dropped; any other exception goes on to the caller.
    try {
        step();
    } catch (const FileError&) {
        RuntimeLogService::writeError("VERITABANI_GERI_YUKLEME_TEMIZLIK", Failure::current(), details);
    }
}

/// The descriptor goes even when a full disk takes no archive: it would stop every later start too.
void archiveFailedDescriptor(const QString& reason) {
    const Timestamp now = Clock::now();
    // Takes in the descriptor's raw text, even if it does not parse, before the descriptor is
    // removed below.
    const Json archive = {{"failed_at", now.toIso()}, {"reason", reason}, {"request", descriptorText()}};
    const QString name = "failed_restore_" + now.format("yyyyMMdd_HHmmss") + ".json";
    tidyUp(
        [&] { writeFileAtomically(ApplicationPaths::recoveryFolder() + '/' + name, toJsonBytes(archive)); });
    // The staged copy stays behind. Without a descriptor nothing applies it, and the next
    // scheduleRestore replaces it.
    tidyUp([] { database_files::remove(descriptorPath()); });
}

PendingDatabaseRestore readDescriptorOrArchiveIt() {
    try {
        return readDescriptor();
    } catch (const Error& error) {
        archiveFailedDescriptor("Talep okunamadı: " + error.message());
        RuntimeLogService::writeError("VERITABANI_GERI_YUKLEME_TALEBI", Failure::current());
        throw StateError("Veritabanı geri yükleme talebi okunamadı.");
    }
}

void applyRestore(const PendingDatabaseRestore& restore, const RecoveryLock& lock) {
    checkStagedCopy(restore);
    // They match when an earlier start was cut off after the swap.
    const LiveDatabaseFile live(lock);
    // replaceWith copies the staged file and does not move it, so a repeated start still finds it
    // for the check above.
    if (!live.matches(restore.sha256))
        live.replaceWith(restore.stagedPath);
    tidyUp([&] { live.removeCopiesOfEarlierAttempts(); });
}

} // namespace

PendingDatabaseRestore DatabaseRecoveryService::scheduleRestore(const DatabaseBackupInfo& backup) {
    // Comes first, so that a refused choice leaves an earlier scheduled restore as it was.
    checkChosenBackup(backup.path);

    removeUnfinishedStaging();
    // The name must fit the pattern in removeUnfinishedStaging. If a step below throws, the
    // scratch removes the copy.
    const database_files::HeldScratch copy(stagedPath() + ".tmp_" +
                                           QString::number(Clock::now().sinceEpoch().count()));
    database_files::copy(backup.path, copy.path());
    // Tests the copy, not the source, so a bad copy shows up before the earlier request is given
    // up.
    if (!DatabaseMaintenanceService::inspectDatabaseFile(copy.path()).isRestorable())
        throw StateError("Yedek hazırlama doğrulaması başarısız oldu.");
    // The hash is taken under the temporary name and stays valid, as the move does not change the
    // content. stagedPath already names the final place.
    const PendingDatabaseRestore restore = {
        .sourceName = backup.fileName,
        .stagedPath = normalizedPath(stagedPath()),
        .sha256 = database_files::sha256Of(copy.path()),
        .scheduledAt = Clock::now(),
    };

    // An earlier descriptor must never meet the new copy, so it goes first and the new one comes last.
    database_files::remove(descriptorPath());
    // Cut off between here and the next line, the folder holds a staged copy without a descriptor,
    // which counts as nothing scheduled.
    database_files::move(copy.path(), stagedPath());
    writeFileAtomically(descriptorPath(), toJsonBytes(restore.toJson()));
    os::flushFolder(ApplicationPaths::recoveryFolder());
    return restore;
}

std::optional<PendingDatabaseRestore> DatabaseRecoveryService::getPendingRestore() {
    try {
        // Looks at the descriptor alone, not at the staged copy, and archives nothing: a broken
        // one is dealt with at the next start.
        return readDescriptor();
    } catch (const Error&) {
        return std::nullopt;
    }
}

void DatabaseRecoveryService::removeUnfinishedStaging() {
    database_files::removeAbandonedScratches(ApplicationPaths::recoveryFolder(),
                                             QString(stagedName) + ".tmp_*");
}

void DatabaseRecoveryService::cancelPendingRestore() {
    // In the reverse order, a stop in between would leave a request without its copy, and the next
    // start would report a failed restore.
    database_files::remove(descriptorPath());
    database_files::remove(stagedPath());
}

OptionalText DatabaseRecoveryService::applyPendingRestoreIfAny() {
    // Taken before the descriptor is looked for and held to the end. LiveDatabaseFile cannot be
    // constructed without it.
    const RecoveryLock lock;
    if (!QFile::exists(descriptorPath()))
        return std::nullopt;

    // Stands outside the try block because it archives its own failure; inside, the catch-all
    // would archive a second time.
    const PendingDatabaseRestore restore = readDescriptorOrArchiveIt();
    try {
        applyRestore(restore, lock);
    } catch (const DatabaseInUseError&) {
        // Nothing has been changed, and the request stays for the start at which the database is free.
        throw StateError("Bekleyen geri yükleme uygulanamadı. " + databaseHeldMessage() +
                         " Geri yükleme o açılışta uygulanacak.");
    } catch (...) {
        const Failure failure = Failure::current();
        archiveFailedDescriptor(failure.message());
        RuntimeLogService::writeError(
            "VERITABANI_GERI_YUKLEME", failure,
            QString("Kaynak=%1; Asama=%2").arg(restore.sourceName, restore.stagedPath));
        // The caller still learns of the failure, though the request is already archived.
        throw;
    }

    // Each on its own: were both to stay, the next start would restore again, over the work done meanwhile.
    for (const QString& path : {descriptorPath(), stagedPath()})
        tidyUp([&] { database_files::remove(path); },
               "Veritabanı geri yüklendi; talep dosyası temizlenemedi.");
    // Also reached when an earlier start made the swap and was cut off, so the user gets the
    // notice then too.
    return QString("Veritabanı %1 yedeğinden geri yüklendi.").arg(restore.sourceName);
}

} // namespace merovia
