/*
 * Repeats backing up, scheduling and restoring with a fault at the first file operation, then at
 * the second, and so on until the work gets through. Each round starts from the same copy of a
 * small school, and its check plays the next program start and looks at which pupils survived.
 * Elif alone means the backup's state, Elif and Kerem the live one, and anything else is lost or
 * mixed data. The whole suite runs once for each kind of fault.
 */
#include "base/files.h"
#include "core/recovery/database_recovery_service.h"
#include "core/runtime/periods.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "file_faults.h"
#include "support/processes.h"
#include "support/small_disk.h"
#include "support/test.h"

#include <filesystem>

namespace merovia::test {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::IsEmpty;

using Maintenance = DatabaseMaintenanceService;

const QString inBackup = "Elif";
const QString current = "Elif,Kerem";

/// A school whose backup knows Elif, and whose last process died with Kerem only in the write-ahead log. Its
/// database is tiny and lies in memory, because every test repeats its work for each file operation.
class RecoveryFaults : public SchoolTest, public testing::WithParamInterface<Fault> {
protected:
    RecoveryFaults() {
        periods().recoveryLockWait = 100ms;
        Database(ApplicationPaths::databaseFile(), Database::Access::Create).executeScript(R"(
            CREATE TABLE students (name TEXT); CREATE TABLE cards (uid TEXT);
            INSERT INTO students VALUES ('Elif'); PRAGMA user_version = 23)");
        // The order matters: the backup is made before Kerem is added, so it knows only Elif. The
        // process then ends without folding its log into the database.
        EXPECT_TRUE(runInProcesses(1, [](int) {
            Maintenance::createVerifiedBackup(Maintenance::Occasion::Daily);
            database().execute("INSERT INTO students VALUES ('Kerem')");
        }));
        // All tests rest on this. With an empty log they would pass without showing that the
        // logged row is saved.
        EXPECT_GT(QFileInfo(ApplicationPaths::databaseFile() + "-wal").size(), 0);
    }

    static QString pupilsIn(Database& file) {
        return file.text("SELECT group_concat(name) FROM students").value_or("");
    }

    // Also checks that every listed backup could be restored, so a broken one fails the test that
    // calls this.
    static QStringList pupilsInBackups() {
        QStringList pupils;
        for (const DatabaseBackupInfo& backup : Maintenance::listBackups()) {
            EXPECT_TRUE(Maintenance::inspectDatabaseFile(backup.path).isRestorable()) << backup.fileName;
            Database file(backup.path, Database::Access::ReadOnly);
            pupils << pupilsIn(file);
        }
        return pupils;
    }

    // Does what a start does and therefore changes the state: a pending restore is carried out
    // here. Closing at the end lets the next round replace the files.
    static QString pupilsAtNextStart() {
        DatabaseRecoveryService::applyPendingRestoreIfAny();
        Maintenance::verifyIntegrity();
        const QString pupils = pupilsIn(database());
        DatabaseService::instance().close();
        return pupils;
    }

    /// Runs `work` on a fresh copy of the school for N = 1, 2, … until it gets through, and `check` after
    /// each.
    void atEveryOperation(const std::function<void()>& work, const std::function<void()>& check) {
        namespace fs = std::filesystem;
        const fs::path data = ApplicationPaths::dataRoot().toStdString();
        const fs::path original = data.parent_path() / "original";
        // The untouched school is moved aside, next to the data folder, and serves as the source
        // for each round.
        fs::rename(data, original);

        int operation = 0;
        // The round that meets no fault is the last one, so after the loop the folder holds the
        // result of undisturbed work, which the tests check once more. A failed check ends the
        // loop early.
        for (bool metFault = true; metFault && !HasFailure();) {
            SCOPED_TRACE("file operation " + std::to_string(++operation));
            fs::remove_all(data);
            fs::copy(original, data, fs::copy_options::recursive);
            metFault = runWithFault(GetParam(), operation, work);
            EXPECT_NO_THROW(check());
        }
        // If the wrappers were bypassed, the very first round would meet no fault and the loop
        // would end at 1.
        EXPECT_GT(operation, 20) << "the file operations are no longer intercepted";
    }

    SmallDisk disk{path("school"), 1024 * 1024 * 1024};
};

TEST_P(RecoveryFaults, ABackupIsWholeOrAbsent) {
    atEveryOperation([] { Maintenance::createVerifiedBackup(Maintenance::Occasion::Manual); },
                     [] {
                         // A cut-off backup may leave a temporary file, but cleaning up must
                         // remove it completely.
                         Maintenance::removeUnfinishedBackups();
                         EXPECT_THAT(
                             QDir(Maintenance::databaseBackupFolder()).entryList({"*.tmp_*"}, QDir::Files),
                             IsEmpty());
                         EXPECT_EQ(pupilsAtNextStart(), current);
                         EXPECT_THAT(pupilsInBackups(), Each(AnyOf(inBackup, current)));
                         // The earlier backup has to survive whatever happens to the new one.
                         EXPECT_THAT(pupilsInBackups(), Contains(inBackup));
                     });
    EXPECT_THAT(pupilsInBackups(), Contains(current));
}

TEST_P(RecoveryFaults, SchedulingOverAnEarlierRequestNeverStopsTheNextStart) {
    const DatabaseBackupInfo backup = Maintenance::listBackups().front();
    // The earlier request holds both pupils and the new one only Elif. Another process makes it,
    // so this one has no open connection when the rounds begin to fork.
    EXPECT_TRUE(runInProcesses(1, [](int) {
        DatabaseRecoveryService::scheduleRestore(
            {*Maintenance::createVerifiedBackup(Maintenance::Occasion::Manual), "earlier.db"});
    }));
    // Whichever request survives the fault, or none, the next start has to work and show one of
    // the two states.
    atEveryOperation([&] { DatabaseRecoveryService::scheduleRestore(backup); },
                     [] { EXPECT_THAT(pupilsAtNextStart(), AnyOf(inBackup, current)); });
    EXPECT_EQ(pupilsAtNextStart(), inBackup);
}

TEST_P(RecoveryFaults, ARestoreLeavesTheOldDatabaseOrTheRestoredOneWithTheOldBackedUp) {
    DatabaseRecoveryService::scheduleRestore(Maintenance::listBackups().front());
    atEveryOperation(DatabaseRecoveryService::applyPendingRestoreIfAny, [] {
        // A descriptor that could not be deleted stops one start; it must not restore a second time.
        const auto leftOver = DatabaseRecoveryService::getPendingRestore();
        // Here the restore is done and its staged file used up, but the descriptor remained. One
        // start fails over it, and the start after that has to work.
        if (leftOver && !QFile::exists(leftOver->stagedPath)) {
            EXPECT_THROW(DatabaseRecoveryService::applyPendingRestoreIfAny(), StateError);
        }
        const QString pupils = pupilsAtNextStart();
        EXPECT_THAT(pupils, AnyOf(inBackup, current));
        // If the backup's state won, Kerem is no longer in the live file and must be found in a
        // backup.
        if (pupils == inBackup) {
            EXPECT_THAT(pupilsInBackups(), Contains(current));
        }
    });
    EXPECT_EQ(pupilsAtNextStart(), inBackup);
}

TEST_P(RecoveryFaults, TheLiveFileIsWholeEvenWhenTheNextStartDoesNotTryAgain) {
    DatabaseRecoveryService::scheduleRestore(Maintenance::listBackups().front());
    atEveryOperation(DatabaseRecoveryService::applyPendingRestoreIfAny, [] {
        // Without the request no later attempt can finish or mend a swap that was cut off, so the
        // live file has to be whole by itself.
        DatabaseRecoveryService::cancelPendingRestore();
        EXPECT_THAT(pupilsAtNextStart(), AnyOf(inBackup, current));
    });
}

TEST_P(RecoveryFaults, ADatabaseTooDamagedToOpenKeepsWhatItsLogHeld) {
    DatabaseRecoveryService::scheduleRestore(Maintenance::listBackups().front());
    const QString live = ApplicationPaths::databaseFile();
    // SQLite's files begin with a fixed text of 16 bytes. Overwriting it makes the file unreadable
    // as a database but leaves its pages and its log intact.
    const QByteArray header = readFile(live).left(16);
    writeFileAtomically(live, readFile(live).replace(0, 16, QByteArray(16, 'x')));
    // What a specialist would find in a copy of the file and its log once the header is mended.
    const auto pupilsInDamaged = [&](const QString& file) {
        const QString copy = path("mended.db");
        // SQLite finds a log by the name of its database, so both are copied under matching names.
        // The old copies go first because QFile::copy does not overwrite.
        for (const QString suffix : {"", "-wal"}) {
            QFile::remove(copy + suffix);
            QFile::copy(file + suffix, copy + suffix);
        }
        writeFileAtomically(copy, readFile(copy).replace(0, 16, header));
        try {
            Database mended(copy, Database::Access::ReadOnly);
            return pupilsIn(mended);
        } catch (const DatabaseError&) {
            // A copy that the fault cut short is no failure as long as another file still holds
            // both pupils.
            return QString("a copy cut short");
        }
    };
    atEveryOperation(DatabaseRecoveryService::applyPendingRestoreIfAny, [&] {
        QStringList damaged;
        // The closing digit in the pattern leaves out companions such as those ending in -wal,
        // which are copied along with their main file.
        for (const QString& name : QDir(ApplicationPaths::databaseFolder())
                                       .entryList({"merovia.db", "merovia.db.restore_rollback_*[0-9]"})) {
            const QString file = ApplicationPaths::databaseFolder() + '/' + name;
            // After a successful swap the live file is healthy and drops out, so the raw copy has
            // to hold the pupils.
            if (!Maintenance::inspectDatabaseFile(file).isHealthy)
                damaged << pupilsInDamaged(file);
        }
        EXPECT_THAT(damaged, Contains(current));
    });
    EXPECT_EQ(pupilsAtNextStart(), inBackup);
}

std::string nameOf(const testing::TestParamInfo<Fault>& info) {
    // Goes by position, so the names must stand in the same order as the faults listed below.
    return std::array{"FailOnce", "FailFromThenOn", "Kill"}.at(info.index);
}

INSTANTIATE_TEST_SUITE_P(, RecoveryFaults,
                         testing::Values(Fault::FailOnce, Fault::FailFromThenOn, Fault::Kill), nameOf);

} // namespace
} // namespace merovia::test
