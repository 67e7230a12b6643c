/*
 * Checks how database backups are made, replaced, pruned, listed and inspected. The fixture's
 * clock stands at 14:05 on 9 March 2026, which gives the daily file its date and a backup made by
 * backUp its date and time. Many of the tests count pupils in the copy to learn which state of the
 * database it holds. Others compare the complete list of files, so that leftovers of a failed or
 * replaced copy would be noticed.
 */
#include "core/recovery/database_files.h"
#include "core/runtime/disk_space_service.h"
#include "recovery_test.h"
#include "support/small_disk.h"

#include <future>

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Backup : public RecoveryTest {
protected:
    // Opens the file through a connection of its own, read-only, so that looking at a backup
    // cannot change it.
    static qint64 pupilsIn(const QString& path) {
        return *Database(path, Database::Access::ReadOnly).integer("SELECT COUNT(*) FROM students");
    }

    // One byte is enough for the file to be listed, since empty ones are left out. ASSERT_TRUE
    // returns from the function it stands in, which is why this one has to be void.
    static void addOldFile(const QString& name, const QDateTime& modified) {
        QFile file(inBackupFolder(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(1) &&
                    file.setFileTime(modified, QFile::FileModificationTime));
    }
};

TEST_F(Backup, TheDailyOneIsMadeOnceUnlessItIsDamagedOrTooNew) {
    const QString daily = inBackupFolder("merovia_20260309.db");
    EXPECT_EQ(Maintenance::runStartupMaintenance(), daily);
    addStudent();
    EXPECT_EQ(Maintenance::runStartupMaintenance(), daily);
    // The pupil added in between is missing, so the second run kept the file instead of making it
    // again.
    EXPECT_EQ(pupilsIn(daily), 1);

    damage(daily);
    Maintenance::runStartupMaintenance();
    EXPECT_EQ(pupilsIn(daily), 2);

    // The application's schema is version 23. A daily file marked 24 is too new for it and is
    // replaced, just like a damaged one.
    runSql(daily, "PRAGMA user_version = 24");
    Maintenance::runStartupMaintenance();
    EXPECT_EQ(Maintenance::inspectDatabaseFile(daily).userVersion, 23);
    EXPECT_THAT(filesIn(Maintenance::databaseBackupFolder()), ElementsAre("merovia_20260309.db"));
}

TEST_F(Backup, IsMadeWhileTheProcessesConnectionIsBusyAndHoldsOnlyWhatWasCommitted) {
    // A call being written at the desk holds the process's connection; the backup must neither wait for it
    // nor make the call wait for the copy.
    std::future<QString> copy;
    DatabaseService::instance().database().transaction([&copy] {
        addStudent();
        // The future lives outside the lambda on purpose: its destructor waits for the task, and
        // in here that would be while the connection is still held.
        copy = std::async(std::launch::async, backUp);
        EXPECT_EQ(copy.wait_for(20s), std::future_status::ready) << "the backup waits for the connection";
    });
    // The new pupil was not yet committed when the copy was made, so it holds one pupil; a backup
    // after the commit holds two.
    EXPECT_EQ(pupilsIn(copy.get()), 1);
    EXPECT_EQ(pupilsIn(backUp()), 2);
}

TEST_F(Backup, PruningKeepsSevenAndFiveAndAlwaysTheNewOneEvenAfterTheClockWasSetBack) {
    // A year ahead of the real time, so the backup made below looks like the oldest one, as after
    // a clock set back.
    const QDateTime future = QDateTime::currentDateTime().addYears(1);
    for (int index = 1; index <= 8; ++index) {
        addOldFile(QString("MEROVIA_%1.DB").arg(index), future.addDays(index));
        addOldFile(QString("pre_restore_%1.db").arg(index), future.addDays(index + 10));
    }
    addOldFile("notes.db", future.addYears(-5));
    backUp();
    // Written after the pruning, and missing from the list below because it is empty.
    writeFileAtomically(inBackupFolder("merovia_bos.db"), {});

    QStringList listed;
    for (const DatabaseBackupInfo& backup : Maintenance::listBackups())
        listed << backup.fileName;
    // Newest first. The new backup takes one of the seven ordinary places, which leaves six for
    // the old ones; the pre_restore files have five places of their own. Upper-case names are
    // recognised as well.
    EXPECT_EQ(listed.join(' '),
              "pre_restore_8.db pre_restore_7.db pre_restore_6.db pre_restore_5.db pre_restore_4.db "
              "MEROVIA_8.DB MEROVIA_7.DB MEROVIA_6.DB MEROVIA_5.DB MEROVIA_4.DB MEROVIA_3.DB "
              "merovia_20260309_140500.db");
    EXPECT_TRUE(QFile::exists(inBackupFolder("notes.db")));
}

TEST_F(Backup, ACopyThatIsStillBeingMadeStaysAndOneThatWasAbandonedGoes) {
    // Holds the lock beside the scratch file until the test ends, which marks the copy as still
    // being made.
    const database_files::HeldScratch beingMade(inBackupFolder("merovia_20260309.db.tmp_4242_1"));
    writeFileAtomically(beingMade.path(), "yarim");
    // One of these is a lock file that nobody holds: its mere presence must not protect the copy
    // it belongs to.
    for (const char* abandoned :
         {"merovia_20260308.db.tmp_77_5", "merovia_20260308.db.tmp_77_5-journal",
          "merovia_20260308.db.tmp_77_5.lock", "pre_restore_20260308_120000.db.tmp_77_6"})
        writeFileAtomically(inBackupFolder(abandoned), "yarim");

    backUp();
    EXPECT_THAT(filesIn(Maintenance::databaseBackupFolder()),
                UnorderedElementsAre("merovia_20260309_140500.db", "merovia_20260309.db.tmp_4242_1",
                                     "merovia_20260309.db.tmp_4242_1.lock"));
}

TEST_F(Backup, NeedsHalfAGigabyteOfFreeDisk) {
    {
        const SmallDisk disk(Maintenance::databaseBackupFolder(), 511 * megabyte);
        EXPECT_THAT(messageOf(backUp),
                    Holds("Veritabanı yedeği için yeterli boş disk alanı yok. KaynakBayt="));
        // The refusal comes before anything is left in the folder, even an unfinished copy.
        EXPECT_THAT(filesIn(Maintenance::databaseBackupFolder()), IsEmpty());
    }
    const SmallDisk disk(Maintenance::databaseBackupFolder(), 512 * megabyte);
    EXPECT_EQ(pupilsIn(backUp()), 1);
}

TEST_F(Backup, WorksBelowAFolderWithAnApostropheAndRefusesANewerSchema) {
    // The database is closed before the home changes, and the remembered root is then dropped so
    // that the new one is looked up. An apostrophe in a path would end an SQL string that was put
    // together without escaping.
    closeDatabase();
    qputenv("MEROVIA_HOME", path("Atatürk'ün Okulu").toUtf8());
    ApplicationPaths::forgetRoot();
    EXPECT_EQ(pupilsIn(backUp()), 0);

    // Backup names go down to the second. With the clock moved on, a second file would have its
    // own name and show up in the list below.
    clock.advance(1s);
    database().execute("PRAGMA user_version = 24");
    EXPECT_EQ(messageOf(backUp), "Yedek şema sürümü uygulamadan daha yeni: 24");
    EXPECT_THAT(filesIn(Maintenance::databaseBackupFolder()), ElementsAre("merovia_20260309_140500.db"));
}

TEST_F(Backup, InspectionReportsWhatIsWrong) {
    writeFileAtomically(path("bos.db"), {});
    // Long enough not to count as empty, but without the header of an SQLite file.
    writeFileAtomically(path("metin.db"), QByteArray(500, 'a'));
    EXPECT_EQ(Maintenance::inspectDatabaseFile(path("yok.db")).message, "Dosya bulunamadı.");
    EXPECT_EQ(Maintenance::inspectDatabaseFile(path("bos.db")).message, "Dosya boş.");
    EXPECT_THAT(Maintenance::inspectDatabaseFile(path("metin.db")).message,
                Holds("Veritabanı dosyası bozuk."));
}

TEST_F(Backup, TheDiskWarningBeginsBelowHalfAGigabyte) {
    const SmallDisk disk(ApplicationPaths::dataRoot(), 512 * megabyte);
    EXPECT_NO_THROW(DiskSpaceService::checkDataRoot());
    // One more megabyte on the disk leaves 511, that is 511 × 1048576 = 535822336 bytes, the
    // number in the message.
    writeFileAtomically(ApplicationPaths::dataRoot() + "/dolgu", QByteArray(megabyte, 'x'));
    EXPECT_EQ(
        messageOf(DiskSpaceService::checkDataRoot),
        "Kritik boş disk alanı: 535822336 bayt. Yeni veritabanı yedeği boş alan açılana kadar alınmayacak.");
    // A relative path, a network share and a folder that does not exist give no value at all; a
    // zero would look like a full disk.
    for (const char* unknown : {"data", R"(\\sunucu\paylasim)", "/yok/boyle/bir/yer"})
        EXPECT_EQ(DiskSpaceService::freeBytesForPath(unknown), std::nullopt) << unknown;
}

} // namespace
} // namespace merovia::test
