#include "core/recovery/live_database_file.h"

#include "base/clock.h"
#include "core/logging/runtime_log_service.h"
#include "core/recovery/database_files.h"
#include "core/recovery/database_maintenance_service.h"
#include "core/runtime/periods.h"
#include "data/application_paths.h"
#include "data/database/database.h"
#include "data/database/database_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace merovia {
namespace {

constexpr const char* noBackup =
    "Mevcut veritabanının geri dönüş yedeği alınamadı. Diğer Merovia pencerelerini ve Şifre Terminalini kapatın.";

void requireRestorable(const QString& path, const QString& message) {
    if (!DatabaseMaintenanceService::inspectDatabaseFile(path).isRestorable())
        throw StateError(message);
}

} // namespace

DatabaseInUseError::DatabaseInUseError() : StateError(databaseHeldMessage()) {}

LiveDatabaseFile::LiveDatabaseFile(const RecoveryLock&) : path_(ApplicationPaths::databaseFile()) {}

bool LiveDatabaseFile::matches(const QString& sha256) const {
    return database_files::hasContent(path_) && !hasLog() && database_files::sha256Of(path_) == sha256 &&
           DatabaseMaintenanceService::inspectDatabaseFile(path_).isRestorable();
}

void LiveDatabaseFile::replaceWith(const QString& source) const {
    requireUnused();
    // The side copies take the backup's time, so that a later start can tell which backup holds what a
    // rollback copy holds.
    const QString start = Clock::now().format("yyyyMMdd_HHmmss");
    const OptionalText backup = backUp();
    const bool isBackedUp = backup.has_value();
    const QString stamp = backup ? QFileInfo(*backup).completeBaseName().section('_', -2) : start;

    const database_files::Scratch incoming(path_ + ".restore_incoming_" + stamp);
    database_files::copy(source, incoming.path());
    requireRestorable(incoming.path(), "Gelen veritabanı son doğrulamadan geçemedi.");

    // The log cannot be replaced in the same step as the file, so a sound database must stand without it.
    requireUnused();
    if (isBackedUp && hasLog())
        throw DatabaseInUseError();

    database_files::Scratch rollback(path_ + ".restore_rollback_" + stamp);
    copyRawTo(rollback.path());

    bool wasReplaced = false;
    try {
        database_files::removeCompanions(path_);
        database_files::move(incoming.path(), path_);
        wasReplaced = true;
        requireRestorable(path_, "Geri yüklenen veritabanı doğrulanamadı.");
    } catch (...) {
        try {
            rollBack(rollback.path(), wasReplaced);
        } catch (const FileError&) {
            rollback.keep();
        }
        throw;
    }
    // A damaged database has no backup, and may still hold what the restored one lacks.
    if (!isBackedUp)
        rollback.keep();
}

void LiveDatabaseFile::requireUnused() const {
    if (!database_files::hasContent(path_))
        return;
    try {
        // With a write-ahead log, even an idle connection holds a lock that stands against this one. Being
        // the last to close, this connection then moves the log into the file.
        Database database(path_, Database::Access::ReadWrite);
        database.executeScript("PRAGMA busy_timeout = " +
                               std::to_string(periods().databaseReleaseWait.count()));
        database.executeScript("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; ROLLBACK");
    } catch (const DatabaseError& error) {
        if (error.isBusy())
            throw DatabaseInUseError();
        // SQLite notices damage only after it has got the lock.
        if (!error.isDamage())
            throw;
    }
}

bool LiveDatabaseFile::hasLog() const {
    const auto isPresent = [this](const QString& suffix) {
        return database_files::hasContent(path_ + suffix);
    };
    return std::ranges::any_of(database_files::logSuffixes, isPresent);
}

void LiveDatabaseFile::removeCopiesOfEarlierAttempts() const {
    static const QRegularExpression sideCopy(
        R"(\.restore_(incoming|rollback)_(\d{8}_\d{6})(?:-shm|-wal|-journal)?\z)");
    const QFileInfo live(path_);
    for (const QFileInfo& file :
         QDir(live.absolutePath()).entryInfoList({live.fileName() + ".restore_*"}, QDir::Files)) {
        const QRegularExpressionMatch match = sideCopy.match(file.fileName().sliced(live.fileName().size()));
        if (!match.hasMatch())
            continue;
        const bool isRollback = match.captured(1) == u"rollback";
        if (isRollback && !DatabaseMaintenanceService::inspectDatabaseFile(
                               DatabaseMaintenanceService::preRestoreBackupPath(match.captured(2)))
                               .isHealthy)
            continue;
        database_files::remove(file.filePath());
    }
}

/// None for a database that is missing or too damaged for a backup.
OptionalText LiveDatabaseFile::backUp() const {
    const bool isHealthy = DatabaseMaintenanceService::inspectDatabaseFile(path_).isHealthy;
    OptionalText backup;
    try {
        backup = DatabaseMaintenanceService::createVerifiedBackupFromFile(path_);
    } catch (const Error&) {
        if (isHealthy)
            throw;
        RuntimeLogService::writeError(
            "BOZUK_VERITABANI_HAM_GERI_DONUS", Failure::current(),
            "Mevcut veritabanı sağlıksız olduğu için yalnız ham geri dönüş kopyası korunacak.");
    }
    if (isHealthy && !backup)
        throw StateError(noBackup);
    return backup;
}

void LiveDatabaseFile::copyRawTo(const QString& rollback) const {
    if (QFile::exists(path_))
        database_files::copy(path_, rollback);
    for (const QString& suffix : database_files::logSuffixes) {
        if (database_files::hasContent(path_ + suffix))
            database_files::copy(path_ + suffix, rollback + suffix);
    }
}

/// The logs come back last: beside the restored file they would ruin it.
void LiveDatabaseFile::rollBack(const QString& rollback, bool wasReplaced) const {
    if (wasReplaced) {
        database_files::removeCompanions(path_);
        if (QFile::exists(rollback))
            database_files::move(rollback, path_);
        else
            database_files::remove(path_);
    }
    for (const QString& suffix : database_files::logSuffixes) {
        if (QFile::exists(rollback + suffix))
            database_files::move(rollback + suffix, path_ + suffix);
    }
}

} // namespace merovia
