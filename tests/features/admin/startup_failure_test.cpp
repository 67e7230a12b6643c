/*
 * Starts the program on a database it cannot use, because of a full disk, a lock, damage or a
 * read-only folder, and compares the Turkish reason on the failure screen with the technical one
 * in the log. A test first prepares the broken state, then calls startAgain(), which closes the
 * database, runs startUp() and shows the failure screen. The order matters, since an open
 * connection would hide the prepared state.
 */
#include "app/lifecycle.h"
#include "app/startup_failure_screen.h"
#include "base/files.h"
#include "core/runtime/crash_sentinel_service.h"
#include "core/runtime/single_instance_service.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "support/processes.h"
#include "support/screen_test.h"
#include "support/small_disk.h"

#include <QElapsedTimer>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Not;

constexpr const char* stopped =
    "Program güvenli şekilde durduruldu. Veritabanı başlatılamadı veya geri yükleme tamamlanamadı: ";

/// A management start whose database cannot be used.
class StartupFailure : public ScreenTest {
protected:
    // Runs before the base class is torn down. It resets the crash mark and the single-instance
    // hold, so the next start in this process is not taken for a restart after a crash or a second
    // instance.
    ~StartupFailure() override {
        CrashSentinelService::markCleanShutdown();
        SingleInstanceService::release();
    }

    /// The start-up failure screen of the next start, with its reason.
    QString startAgain() {
        DatabaseService::instance().close();
        const std::optional<StartupOutcome> outcome = startUp(AppLaunchMode::fromArguments({}));
        // A start that succeeds returns this marker, so the comparison in the test fails with a
        // readable text.
        if (!outcome || !outcome->startupError)
            return "(started)";
        show<StartupFailureScreen>(*outcome->startupError, outcome->startupLogPath);
        return *outcome->startupError;
    }
};

TEST_F(StartupFailure, AFailedUpgradeOnAFullDiskSaysSoInTurkish) {
    // The query makes sure that the database exists. The lower schema version then gives the next
    // start an upgrade to do.
    count("students");
    database().execute("PRAGMA user_version = 21");
    DatabaseService::instance().close();
    const QString folder = QFileInfo(ApplicationPaths::databaseFile()).absolutePath();
    const QByteArray stored = readFile(ApplicationPaths::databaseFile());
    // Room for the database and 4096 bytes more. The filler takes those, so the upgrade finds no
    // space for its first write. The file was read beforehand because it has to be written again
    // onto the new disk.
    const SmallDisk disk(folder, stored.size() + 4096);
    writeFileAtomically(ApplicationPaths::databaseFile(), stored);
    writeFileAtomically(folder + "/dolgu", QByteArray(4096, 'x'));

    const QString shown = startAgain();
    screenshot("startup-failure-full-disk");
    EXPECT_EQ(shown, stopped + QString("Diskte yer kalmadı. Yer açıp tekrar deneyin."));
    EXPECT_THAT(shownText(), Holds("Diskte yer kalmadı."));
    // SQLite reports just an I/O error, yet the screen must name the full disk.
    EXPECT_THAT(errorLog(), AllOf(Holds("BASLANGIC_KRITIK"), Holds("SQLite: disk I/O error")));
}

TEST_F(StartupFailure, AnUpgradeThatAnotherProgramHoldsUpNamesIt) {
    count("students");
    database().execute("PRAGMA user_version = 21");
    DatabaseService::instance().close();
    Child otherProgram({"sqlite3", ApplicationPaths::databaseFile()});
    // BEGIN IMMEDIATE takes the write lock at once. The answer to the SELECT shows that the lock
    // is held, so the start below cannot run ahead of it.
    otherProgram.write("BEGIN IMMEDIATE;\nSELECT COUNT(*) FROM students;\n");
    ASSERT_TRUE(otherProgram.waitForReadyRead());

    const QString shown = startAgain();
    screenshot("startup-failure-held");
    EXPECT_EQ(shown,
              stopped +
                  QString("Veritabanı başka bir Merovia penceresinde veya başka bir programda açık. Diğer "
                          "Merovia pencerelerini ve Şifre Terminalini kapatıp programı yeniden açın."));
    EXPECT_THAT(errorLog(), AllOf(Holds("BASLANGIC_KRITIK"), Holds("SQLite: database is locked")));
    otherProgram.write("ROLLBACK;\n.quit\n");
    EXPECT_EQ(otherProgram.waitForExit(), 0);
}

TEST_F(StartupFailure, ADamagedFileIsToldInTurkish) {
    // About 10 KB of plain text. An empty file would not do, because SQLite accepts that as a new
    // database.
    writeFileAtomically(ApplicationPaths::databaseFile(),
                        QByteArray("bu bir veritabanı değil ").repeated(400));
    EXPECT_EQ(startAgain(), stopped + QString("Veritabanı dosyası bozuk."));
    EXPECT_THAT(errorLog(), AllOf(Holds("BASLANGIC_KRITIK"), Holds("SQLite: file is not a database")));
    EXPECT_THAT(shownText(), Not(Holds("file is not")));
}

TEST_F(StartupFailure, AReadOnlyDataFolderIsNamedAtOnceWithoutALogToShare) {
    const auto readOnly = freezeSchoolDataRoot();

    QElapsedTimer clock;
    clock.start();
    const QString shown = startAgain();
    // A start that kept retrying the folder would exceed this limit.
    EXPECT_LT(clock.elapsed(), 3000) << "the start waited before it named the folder";
    screenshot("startup-failure-read-only-folder");
    EXPECT_EQ(shown, stopped + QString("Veri klasörüne yazılamıyor: %1. Klasör salt okunur veya bu hesabın "
                                       "orada yazma izni yok.")
                                   .arg(displayPath(ApplicationPaths::dataRoot())));
    // No log can be written into this folder, so the screen must ask for its own message and not
    // mention a log file.
    EXPECT_THAT(shownText(), AllOf(Holds("bu ekrandaki iletiyi paylaşın"), Not(Holds("Hata günlüğü")),
                                   Not(Holds("log dosyasını"))));
}

} // namespace
} // namespace merovia::test
