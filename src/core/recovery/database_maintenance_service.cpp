/*
 * Makes copies of the database with VACUUM INTO, judges database files with quick_check and prunes
 * old copies by name group. A backup can start from the live path or from a file that is not open.
 * Either way opens its own connection and ends in createBackupFromOpenDatabase, which clears
 * abandoned copies, looks for room, writes, then prunes. A copy grows under a temporary name and
 * is moved to its final one after inspectDatabaseFile has passed it. The same inspection decides
 * whether today's file can be reused, so the backup folder itself is the record of what has been
 * done.
 */
#include "core/recovery/database_maintenance_service.h"

#include "base/clock.h"
#include "base/files.h"
#include "core/recovery/database_files.h"
#include "core/runtime/disk_space_service.h"
#include "core/runtime/periods.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "data/database/schema.h"
#include "os/resources.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <thread>

namespace merovia {
namespace {

using Occasion = DatabaseMaintenanceService::Occasion;

/// Backups that share a name's beginning and are pruned together.
struct BackupGroup {
    // Starts the group's file names and also selects what is pruned, so neither prefix may be the
    // beginning of the other.
    const char* prefix;
    // Counts the backup just made: with 7, that one and six others stay.
    int keptCount;

    // Ending in ".db" keeps copies still being written, named "….db.tmp_…", out of pruning and
    // listing.
    QString namePattern() const { return QString(prefix) + "*.db"; }
};

// Daily and manual backups share this group, so the 7 is a number of files, not of days.
constexpr BackupGroup regularBackups = {"merovia_", 7};
constexpr BackupGroup preRestoreBackups = {"pre_restore_", 5};

// SQLite answers a single "ok" or one row for each problem. A null becomes the text "null", which
// isQuickCheckHealthy does not accept.
QStringList quickCheck(Database& database) {
    QStringList findings;
    database.forEach("PRAGMA quick_check", {}, [&findings](const Row& row) {
        findings << row.optionalText(row.firstColumn()).value_or("null");
    });
    return findings;
}

// QDir::Time sorts by modification time, newest first, and several patterns give one merged list.
QFileInfoList backupsNewestFirst(const QStringList& namePatterns) {
    return QDir(DatabaseMaintenanceService::databaseBackupFolder())
        .entryInfoList(namePatterns, QDir::Files, QDir::Time);
}

/// The current backup counts as the newest whatever its time says: the clock may have been set back.
void deleteOldBackups(const QString& currentBackup) {
    for (const BackupGroup& group : {regularBackups, preRestoreBackups}) {
        QFileInfoList files = backupsNewestFirst({group.namePattern()});
        // The current backup leaves the list before the cut, so it cannot be deleted. With nine
        // files in its group, eight remain, kept is 1 and mid(6) yields the two oldest. In the
        // other group kept is 0 and the cut starts at keptCount. A shorter list yields nothing.
        const qsizetype kept = files.removeAll(QFileInfo(currentBackup));
        for (const QFileInfo& old : files.mid(group.keptCount - kept))
            QFile::remove(old.filePath());
    }
}

void requireRoomForBackupOf(const QString& source) {
    constexpr qint64 marginBytes = 128LL * 1024 * 1024;
    const qint64 sourceBytes = QFileInfo(source).size();
    const auto freeBytes =
        DiskSpaceService::freeBytesForPath(DatabaseMaintenanceService::databaseBackupFolder());
    // When the free space cannot be determined, the backup goes ahead. Otherwise a 100 MiB
    // database needs 2 * 100 + 128 = 328 MiB, or criticalFreeBytes if that is more.
    if (freeBytes &&
        *freeBytes < std::max(2 * sourceBytes + marginBytes, DiskSpaceService::criticalFreeBytes)) {
        throw StateError(
            QString("Veritabanı yedeği için yeterli boş disk alanı yok. KaynakBayt=%1; BosBayt=%2")
                .arg(sourceBytes)
                .arg(*freeBytes));
    }
}

void writeVerifiedCopy(Database& database, const QString& target) {
    // Lies beside the target, so the final move stays within one folder. The ".tmp_" part must fit
    // the pattern in removeUnfinishedBackups. If a step below throws, the scratch removes the
    // partial file.
    const database_files::HeldScratch copy(QString("%1.tmp_%2_%3")
                                               .arg(target,
                                                    QString::number(QCoreApplication::applicationPid()),
                                                    QString::number(Clock::now().sinceEpoch().count())));
    // Reads one consistent state, including what is still in the write-ahead log, and writes it as
    // a single compact file.
    database.execute("VACUUM INTO ?", {copy.path()});
    if (!database_files::hasContent(copy.path()))
        throw StateError("SQLite yedek dosyası oluşturulamadı.");
    // Comes before the move, so that the final name does not stand for content that a power loss
    // could still take.
    database_files::flush(copy.path());

    const DatabaseFileCheckResult check = DatabaseMaintenanceService::inspectDatabaseFile(copy.path());
    if (!check.isHealthy)
        throw StateError("Oluşturulan SQLite yedeği doğrulanamadı: " + check.message);
    if (check.userVersion > schema::currentVersion)
        throw StateError(QString("Yedek şema sürümü uygulamadan daha yeni: %1").arg(check.userVersion));
    database_files::move(copy.path(), target);
}

// Applies the health and version tests of writeVerifiedCopy. Stricter ones here would turn down
// its own files and make a new daily copy on each call. A missing file is simply not healthy.
bool isSoundBackup(const QString& path) {
    const DatabaseFileCheckResult check = DatabaseMaintenanceService::inspectDatabaseFile(path);
    return check.isHealthy && check.userVersion <= schema::currentVersion;
}

/// Held while a day's backup is looked for and made. The call screen and the PIN terminal of one PC both make
/// it, at start and when the date changes while they run: the one that comes second waits, then finds the
/// file of the first and makes no second copy.
std::unique_ptr<os::LockFile> holdDailyBackup() {
    constexpr auto retryPause = 50ms;
    const QString path = DatabaseMaintenanceService::databaseBackupFolder() + "/daily_backup.lock";
    const QByteArray note = QString("PID=%1").arg(QCoreApplication::applicationPid()).toUtf8();
    const QDeadlineTimer deadline(periods().dailyBackupLimit);
    for (;;) {
        // The deadline is looked at only after an attempt, so the lock is tried at least once.
        // Waiting blocks the calling thread.
        if (std::unique_ptr<os::LockFile> lock = os::LockFile::tryAcquire(path, note))
            return lock;
        if (deadline.hasExpired())
            throw StateError("Günlük veritabanı yedeğini başka bir Merovia penceresi alıyor.");
        std::this_thread::sleep_for(retryPause);
    }
}

OptionalText createBackupFromOpenDatabase(Database& database, const BackupGroup& group, Occasion occasion) {
    // Asks the connection which file it has open, so the room check measures the database that is
    // copied.
    const QString source =
        database.text("SELECT file FROM pragma_database_list WHERE name = 'main'").value_or("");
    if (!QFile::exists(source))
        return std::nullopt;

    // Taken before the target is looked at and held until the function returns, so looking,
    // writing and pruning count as one step for other daily backups.
    const std::unique_ptr<os::LockFile> dailyLock = occasion == Occasion::Daily ? holdDailyBackup() : nullptr;
    DatabaseMaintenanceService::removeUnfinishedBackups();
    // A daily stamp is the date alone, so later calls on that day arrive at the same name. A
    // manual one goes down to the second.
    const QString stamp = Clock::now().format(occasion == Occasion::Daily ? "yyyyMMdd" : "yyyyMMdd_HHmmss");
    const QString target =
        DatabaseMaintenanceService::databaseBackupFolder() + '/' + group.prefix + stamp + ".db";
    // A daily file that fails the inspection is written anew, and the move replaces it in one
    // step.
    if (occasion == Occasion::Manual || !isSoundBackup(target)) {
        requireRoomForBackupOf(source);
        writeVerifiedCopy(database, target);
    }
    // Reached only with a sound target in place, so a backup that fails deletes no older one.
    deleteOldBackups(target);
    return target;
}

} // namespace

// Version 0, which a result keeps when the file could not be read, is not a known one.
bool DatabaseFileCheckResult::hasKnownVersion() const {
    return userVersion >= 1 && userVersion <= schema::currentVersion;
}

void DatabaseMaintenanceService::verifyIntegrity() {
    const QStringList findings = quickCheck(DatabaseService::instance().database());
    if (!isQuickCheckHealthy(findings))
        throw StateError("SQLite bütünlük kontrolü başarısız oldu. Sonuç: " + findings.join(" | "));
}

bool DatabaseMaintenanceService::isQuickCheckHealthy(const QStringList& findings) {
    const auto isOk = [](const QString& finding) { return finding.trimmed().toLower() == "ok"; };
    // all_of is true for an empty list, so a check that gave no rows has to be refused separately.
    return !findings.isEmpty() && std::ranges::all_of(findings, isOk);
}

DatabaseFileCheckResult DatabaseMaintenanceService::inspectDatabaseFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {.message = "Dosya bulunamadı."};
    // SQLite opens a file of zero bytes as a valid empty database, and quick_check would call it
    // "ok".
    if (!database_files::hasContent(path))
        return {.message = "Dosya boş."};
    try {
        Database database(path, Database::Access::ReadOnly);
        const QStringList findings = quickCheck(database);
        // Damage that quick_check can report also ends here, with the findings as the message.
        // Only one of the two tables gives a count of 1 and leaves hasSchoolTables false.
        return {
            .isHealthy = isQuickCheckHealthy(findings),
            .userVersion = schema::versionOf(database),
            .message = nullIfBlank(findings.join(" | ")).value_or("Sonuç alınamadı."),
            .hasSchoolTables =
                database.integer("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('students', 'cards')") ==
                2,
        };
    } catch (const DatabaseError& error) {
        return {.message = error.message()};
    }
}

OptionalText DatabaseMaintenanceService::runStartupMaintenance() {
    DatabaseService::instance().database().execute("PRAGMA optimize");
    return createVerifiedBackup(Occasion::Daily);
}

OptionalText DatabaseMaintenanceService::createVerifiedBackup(Occasion occasion) {
    const QString path = DatabaseService::instance().getDatabasePath();
    if (!QFile::exists(path))
        return std::nullopt;
    // The copy reads through a connection of its own. On the process's shared one, every read at the desk and
    // every call would wait for as long as the whole copy takes.
    Database copySource(path, Database::Access::ReadWrite);
    // Waits up to five seconds for another connection's lock before a statement fails as busy.
    copySource.execute("PRAGMA busy_timeout = 5000");
    return createBackupFromOpenDatabase(copySource, regularBackups, occasion);
}

// Must build the same name as createBackupFromOpenDatabase does for this group: LiveDatabaseFile
// uses it to find the backup that belongs to a rollback copy.
QString DatabaseMaintenanceService::preRestoreBackupPath(const QString& stamp) {
    return databaseBackupFolder() + '/' + preRestoreBackups.prefix + stamp + ".db";
}

OptionalText DatabaseMaintenanceService::createVerifiedBackupFromFile(const QString& path) {
    if (!database_files::hasContent(path))
        return std::nullopt;
    // Opened for writing because the checkpoint moves the log into the file.
    Database database(path, Database::Access::ReadWrite);
    try {
        database.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const DatabaseError&) {
        // The backup reads through the log just as well.
    }
    // Damage found here is answered with none, which makes LiveDatabaseFile keep its raw rollback
    // copy instead.
    if (!isQuickCheckHealthy(quickCheck(database)))
        return std::nullopt;
    return createBackupFromOpenDatabase(database, preRestoreBackups, Occasion::Manual);
}

std::vector<DatabaseBackupInfo> DatabaseMaintenanceService::listBackups() {
    std::vector<DatabaseBackupInfo> backups;
    for (const QFileInfo& file :
         backupsNewestFirst({regularBackups.namePattern(), preRestoreBackups.namePattern()})) {
        // Leaves out empty files but inspects nothing: a listed backup can still be refused when
        // it is chosen for a restore.
        if (file.size() > 0)
            backups.push_back({file.filePath(), file.fileName(), file.size(),
                               Timestamp::fromDateTime(file.lastModified())});
    }
    return backups;
}

void DatabaseMaintenanceService::removeUnfinishedBackups() {
    database_files::removeAbandonedScratches(databaseBackupFolder(), "*.db.tmp_*");
}

QString DatabaseMaintenanceService::databaseBackupFolder() {
    return ensureFolder(ApplicationPaths::secureBackupFolder() + "/database");
}

} // namespace merovia
