/*
 * Checks that a restore staged in one run is carried out at the next start of the real program,
 * and that it stays staged while another process has the database open. Elif is stored before the
 * backup and Kerem after it, so the pupils found later tell which database is in use. This process
 * closes its own connection before each launch, since it would otherwise be one of those holding
 * the file.
 */
#include "core/recovery/database_recovery_service.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "support/center_test.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "ui/theme.h"

namespace merovia::test {
namespace {

/// The health screen stages a restore here, and the real program carries it out when it starts again.
class RestoreAtStart : public CenterTest {
protected:
    Desktop desktop;
};

TEST_F(RestoreAtStart, TheProgramStartsOnTheBackupAndKeepsWhatItReplaced) {
    addStudent({.firstName = "Elif", .schoolNo = "101"});
    openSection("Sistem Sağlığı ve Veri Kurtarma");
    click("Şimdi Doğrulanmış Yedek Al");
    addStudent({.firstName = "Kerem", .schoolNo = "102"});

    click("Geri Yükle");
    click("Geri Yüklemeyi Hazırla");
    click("Tamam");
    DatabaseService::instance().close();

    const auto program = desktop.launch({"--unit"});
    desktop.waitForWindow(titles::callScreen);
    EXPECT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::navy); })) << "no notice";
    desktop.screenshot("restored-at-start");
    program->terminate();
    EXPECT_EQ(program->waitForExit(), 0);

    EXPECT_EQ(count("students"), 1);
    EXPECT_EQ(count("students WHERE first_name = 'Elif'"), 1);
    // The replaced database is kept among the backups under its own prefix. Kerem, who is missing
    // from the restored one, must be found there.
    const auto backups = DatabaseMaintenanceService::listBackups();
    const auto preRestore = std::ranges::find_if(
        backups, [](const DatabaseBackupInfo& backup) { return backup.fileName.startsWith("pre_restore_"); });
    // An assertion and not an expectation, because the next line dereferences the iterator.
    ASSERT_NE(preRestore, backups.end());
    Database before(preRestore->path, Database::Access::ReadOnly);
    EXPECT_EQ(before.integer("SELECT COUNT(*) FROM students WHERE first_name = 'Kerem'"), 1);
}

TEST_F(RestoreAtStart, WaitsWhileAnotherWindowHoldsTheDatabaseAndSaysWhy) {
    addStudent({.firstName = "Elif", .schoolNo = "101"});
    const QString backup =
        DatabaseMaintenanceService::createVerifiedBackup(DatabaseMaintenanceService::Occasion::Manual)
            .value();
    DatabaseRecoveryService::scheduleRestore({.path = backup, .fileName = QFileInfo(backup).fileName()});
    addStudent({.firstName = "Kerem", .schoolNo = "102"});
    DatabaseService::instance().close();

    Child otherWindow({"sqlite3", ApplicationPaths::databaseFile()});
    // The sqlite3 shell opens its file at the first statement, not when it starts. Waiting for the
    // answer makes sure that the file is open before the program is launched.
    otherWindow.write("SELECT COUNT(*) FROM students;\n");
    ASSERT_TRUE(otherWindow.waitForReadyRead());
    {
        // The block ends this program's life before the second launch below, so that start meets
        // neither the first program nor the other window.
        const auto program = desktop.launch();
        desktop.waitForWindow(titles::management);
        EXPECT_TRUE(waitUntil([] { return errorLog().contains("Bekleyen geri yükleme uygulanamadı"); }));
        EXPECT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::danger); })) << "no failure screen";
        desktop.screenshot("restore-waits-for-other-window");
        program->terminate();
        EXPECT_EQ(program->waitForExit(), 0);
    }
    // The failed attempt must leave the restore staged, or the next start would have nothing to
    // carry out.
    EXPECT_NE(DatabaseRecoveryService::getPendingRestore(), std::nullopt);
    otherWindow.write(".quit\n");
    EXPECT_EQ(otherWindow.waitForExit(), 0);

    const auto program = desktop.launch();
    desktop.waitForWindow(titles::management);
    EXPECT_TRUE(waitUntil([] { return !DatabaseRecoveryService::getPendingRestore(); }));
    program->terminate();
    EXPECT_EQ(program->waitForExit(), 0);
    // Elif alone is left: Kerem was added after the backup was made, so the restore has taken him
    // out.
    EXPECT_EQ(count("students"), 1);
}

} // namespace
} // namespace merovia::test
