/*
 * Checks that the remains of a killed backup do not pile up. The fixture kills backups at later
 * and later file operations until one leaves a temporary copy with content. Starting the real
 * program or making the next backup must then clear the folder.
 */
#include "base/files.h"
#include "core/recovery/database_maintenance_service.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "file_faults.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/test.h"

#include <QDir>

namespace merovia::test {
namespace {

using testing::IsEmpty;

using Maintenance = DatabaseMaintenanceService;

/// A school whose backup was killed while it copied the database.
class KilledBackup : public SchoolTest {
protected:
    KilledBackup() {
        for (int number = 1; number <= 200; ++number)
            addStudent({.schoolNo = QString::number(number)});
        // The backup runs in a forked child, and an SQLite connection must not be carried across a
        // fork.
        DatabaseService::instance().close();
        killBackupWhileItCopies();
    }

    static QStringList filesInBackupFolder() {
        return QDir(Maintenance::databaseBackupFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    /// Kills the backup at the first file operation after which a copy with content stands in the folder.
    static void killBackupWhileItCopies() {
        const auto hasHalfCopy = [] {
            const QFileInfoList files =
                QDir(Maintenance::databaseBackupFolder()).entryInfoList({"*.tmp_*"}, QDir::Files);
            // A temporary file that is still empty does not count, since the kill has to fall in
            // the middle of copying.
            return std::ranges::any_of(files, [](const QFileInfo& file) { return file.size() > 0; });
        };
        for (int operation = 1; !hasHalfCopy(); ++operation) {
            // False means that the backup finished before this operation, so no kill could leave a
            // half copy.
            ASSERT_TRUE(runWithFault(Fault::Kill, operation, [] {
                Maintenance::createVerifiedBackup(Maintenance::Occasion::Manual);
            })) << "the backup ran through without leaving a copy behind";
        }
        // A half copy must not be offered as a backup.
        EXPECT_THAT(Maintenance::listBackups(), IsEmpty());
    }
};

TEST_F(KilledBackup, LeavesNothingOnceTheProgramHasStartedAgain) {
    // Staging a restore can be cut off as well, so a leftover of that kind is laid down by hand.
    const QString halfStaged = ApplicationPaths::recoveryFolder() + "/pending_database_restore.db.tmp_17";
    writeFileAtomically(halfStaged, "yarim");
    Desktop desktop;
    const auto program = desktop.launch();
    desktop.waitForWindow(titles::management);
    // Waits because the folder need not be clean yet when the window appears.
    EXPECT_TRUE(waitUntil([] { return filesInBackupFolder().isEmpty(); })) << filesInBackupFolder().join(' ');
    EXPECT_FALSE(QFile::exists(halfStaged));
    program->terminate();
    EXPECT_EQ(program->waitForExit(), 0);
}

TEST_F(KilledBackup, LeavesNothingOnceTheNextBackupIsMade) {
    killBackupWhileItCopies();
    const QString backup = Maintenance::createVerifiedBackup(Maintenance::Occasion::Daily).value();
    // The list includes hidden files, so the new backup must really be the only thing left.
    EXPECT_EQ(filesInBackupFolder(), QStringList{QFileInfo(backup).fileName()});
}

} // namespace
} // namespace merovia::test
