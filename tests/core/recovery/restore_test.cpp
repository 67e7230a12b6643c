/*
 * Tests a restore from its request to the swapped database, and the reset that wipes a school.
 * Scheduling stages a copy of the backup in the recovery folder beside a JSON descriptor;
 * applying, which a program start would do, checks both, saves the live data, swaps the file and
 * clears the request. The tests step in between the two calls: they forge the descriptor, spoil
 * files, fill the disk or keep the database open elsewhere. They then look at what is left in the
 * folders as well as at the message.
 */
#include "core/recovery/database_files.h"
#include "core/recovery/recovery_lock.h"
#include "core/recovery/test_stage_reset_service.h"
#include "core/runtime/periods.h"
#include "recovery_test.h"
#include "support/processes.h"
#include "support/small_disk.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The backup holds one pupil and the live database two, the second only in its write-ahead log.
class Restore : public RecoveryTest {
protected:
    // The member initialisers run before this body, so the backup is taken while there is one
    // pupil. The second is added by another process after this one has closed its connection,
    // which leaves the new row in the log.
    Restore() {
        closeDatabase();
        EXPECT_TRUE(runInProcesses(1, [](int) { addStudent(); }));
        // A test that keeps the database open elsewhere would otherwise sit out the full wait.
        periods().databaseReleaseWait = 10ms;
    }

    static PendingDatabaseRestore schedule(const QString& path) {
        return Recovery::scheduleRestore({.path = path, .fileName = QFileInfo(path).fileName()});
    }

    static QString inRecovery(const QString& name) { return ApplicationPaths::recoveryFolder() + '/' + name; }
    // The log counts as live data too, so a change to either file shows up in a comparison.
    QByteArray liveBytes() const { return readFile(live) + readFile(live + "-wal"); }

    QString backup = backUp();
    QString live = ApplicationPaths::databaseFile();
    QString descriptor = inRecovery("pending_database_restore.json");
};

TEST_F(Restore, PutsTheBackupInPlaceAndKeepsWhatItReplaced) {
    const PendingDatabaseRestore restore = schedule(backup);
    // The digest is checked against the sha256sum tool, whose output starts with 64 hex digits and
    // goes on with the file name.
    EXPECT_EQ(readFile(descriptor),
              QString(R"({"source_name":"merovia_20260309_140500.db","staged_path":"%1",)"
                      R"("sha256":"%2","scheduled_at":"2026-03-09T14:05:00.000"})")
                  .arg(inRecovery("pending_database_restore.db"), outputOf({"sha256sum", backup}).left(64)));
    // The same digest in capitals must still match, since the restore below is expected to
    // succeed.
    writeFileAtomically(
        descriptor, readFile(descriptor).replace(restore.sha256.toUtf8(), restore.sha256.toUpper().toUtf8()));

    EXPECT_EQ(Recovery::applyPendingRestoreIfAny(),
              "Veritabanı merovia_20260309_140500.db yedeğinden geri yüklendi.");
    EXPECT_THAT(filesIn(ApplicationPaths::databaseFolder()), ElementsAre("merovia.db"));
    EXPECT_THAT(filesIn(ApplicationPaths::recoveryFolder()), IsEmpty());
    EXPECT_EQ(count("students"), 1);
    // Two pupils here show that the save included the row that stood only in the log; a copy of
    // the main file alone would have held one.
    Database before(inBackupFolder("pre_restore_20260309_140500.db"), Database::Access::ReadOnly);
    EXPECT_EQ(before.integer("SELECT COUNT(*) FROM students"), 2);
    // The request was used up by the first call, so a further start has nothing to do.
    EXPECT_EQ(Recovery::applyPendingRestoreIfAny(), std::nullopt);
}

TEST_F(Restore, AnUnfitBackupCannotBeScheduledAndLeavesTheEarlierRequest) {
    schedule(backup);
    const auto copyAs = [this](const QString& name) {
        QFile::copy(backup, inBackupFolder(name));
        return inBackupFolder(name);
    };
    // Each file is unfit for one reason. The expected messages further down tell which check must
    // turn it away, and yok.db is left out on purpose so that it does not exist.
    writeFileAtomically(inBackupFolder("bos.db"), {});
    damage(copyAs("bozuk.db"));
    runSql(copyAs("yeni.db"), "PRAGMA user_version = 24");
    // A database that never sets user_version reports 0.
    runSql(inBackupFolder("surumsuz.db"), "CREATE TABLE notes (text)");
    // Version 23 gets past the version check, as 24 and 0 do not, so this file is turned away for
    // its content.
    runSql(inBackupFolder("yabanci.db"), "CREATE TABLE notes (text); PRAGMA user_version = 23");
    // The copy itself is sound. Only the place it lies in, reached through a link inside the
    // backup folder, can be the reason to refuse it.
    QFile::copy(backup, path("disarida.db"));
    QFile::link(path("disarida.db"), inBackupFolder("baglanti.db"));

    const std::pair<QString, QString> cases[] = {
        {"yok.db", "Seçilen yedek dosyası bulunamadı veya boş."},
        {"bos.db", "Seçilen yedek dosyası bulunamadı veya boş."},
        {"bozuk.db", "Seçilen yedek bozuk: "},
        {"yeni.db", "Yedek şema sürümü desteklenmiyor: 24"},
        {"surumsuz.db", "Yedek şema sürümü desteklenmiyor: 0"},
        {"yabanci.db", "Seçilen yedek bozuk: Dosya bir Merovia veritabanı değil."},
        {"baglanti.db", "Seçilen dosya güvenli yedek klasöründe değil."},
        {"../../database/merovia.db", "Seçilen dosya güvenli yedek klasöründe değil."},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(messageOf([&] { schedule(inBackupFolder(entry.first)); }), Holds(entry.second))
            << entry.first;
    // Eight refusals later, the request made at the start is still the pending one.
    EXPECT_EQ(Recovery::getPendingRestore()->sourceName, "merovia_20260309_140500.db");
}

TEST_F(Restore, AForgedOrSwappedRequestIsArchivedAndTouchesNothing) {
    const QString staged = inRecovery("pending_database_restore.db");
    const struct {
        // Changes the request before it is written back, or spoils the staged file behind it.
        // Among the cases are a digest of 63 characters instead of 64, the right file name one
        // folder too high, and the right folder with a wrong name, so that each check is met by
        // itself.
        std::function<void(Json&)> forge;
        QString message;
    } cases[] = {
        {[](Json& json) { json = Json::array(); }, "Veritabanı geri yükleme talebi okunamadı."},
        {[](Json& json) { json["sha256"] = QString(63, 'a'); }, "Veritabanı geri yükleme talebi okunamadı."},
        {[](Json& json) { json["scheduled_at"] = "dün"; }, "Veritabanı geri yükleme talebi okunamadı."},
        {[&](Json& json) { json["staged_path"] = inRecovery("../pending_database_restore.db"); },
         "Hazırlanan yedek güvenli geri yükleme klasöründe değil."},
        {[&](Json& json) { json["staged_path"] = inRecovery("baska.db"); },
         "Hazırlanan geri yükleme dosyasının adı geçersiz."},
        {[&](Json&) { QFile::remove(staged); }, "Hazırlanan geri yükleme dosyası bulunamadı."},
        {[&](Json&) { runSql(staged, "DELETE FROM students"); },
         "Hazırlanan yedeğin SHA256 doğrulaması başarısız."},
        {[&](Json& json) {
             // The digest is taken again after the damage. It therefore matches, and the request
             // gets as far as the check of the database itself.
             damage(staged);
             json["sha256"] = database_files::sha256Of(staged);
         },
         "Hazırlanan yedek kullanılamıyor: "},
    };
    const QByteArray before = liveBytes();
    for (const auto& [forge, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        // Archives are named to the second, so each round needs a second of its own: the first
        // writes failed_restore_20260309_140501.json, the eighth ends in 140508.
        clock.advance(1s);
        Json request = schedule(backup).toJson();
        forge(request);
        writeFileAtomically(descriptor, toJsonBytes(request));

        EXPECT_THAT(messageOf(Recovery::applyPendingRestoreIfAny), Holds(message));
        const QString archive = inRecovery(Clock::now().format("'failed_restore_'yyyyMMdd_HHmmss'.json'"));
        // The archive must hold the request exactly as forged, even where it is no object at all.
        EXPECT_EQ(textOf(member(*tryParseJson(readFile(archive)), "request")), toJsonText(request));
        // An archived request is not tried again, so one bad request stops a single start.
        EXPECT_EQ(Recovery::applyPendingRestoreIfAny(), std::nullopt);
        EXPECT_TRUE(liveBytes() == before);
    }
    EXPECT_THAT(errorLog(), Holds("Kategori : VERITABANI_GERI_YUKLEME_TALEBI"));
    EXPECT_THAT(errorLog(), Holds("Kategori : VERITABANI_GERI_YUKLEME\nAyrinti  : Kaynak="));
}

TEST_F(Restore, AFullDiskLeavesTheLiveDataAlone) {
    schedule(backup);
    // The space shrinks only after scheduling, which has already staged its copy, so it is the
    // restore itself that runs short.
    const SmallDisk disk(Maintenance::databaseBackupFolder(), megabyte);
    EXPECT_THAT(messageOf(Recovery::applyPendingRestoreIfAny), Holds("yeterli boş disk alanı yok"));
    EXPECT_EQ(count("students"), 2);
}

TEST_F(Restore, ADamagedDatabaseIsReplacedButItsRawCopyStays) {
    // Offset 0 destroys the file's header, while 8192 spares the start of the file and spoils
    // later pages.
    for (const qsizetype offset : {0, 8192}) {
        // Opening the database and closing its last connection makes SQLite fold the log into the
        // file. The damage then cannot be hidden by intact pages in the log.
        count("students");
        closeDatabase();
        // Gives each round's raw copy a time stamp, and so a name, of its own.
        clock.advance(1s);
        damage(live, offset);
        const QByteArray damaged = readFile(live);
        schedule(backup);
        EXPECT_NE(Recovery::applyPendingRestoreIfAny(), std::nullopt);
        EXPECT_EQ(count("students"), 1);
        // The raw copy must equal the damaged file byte for byte, since no proper backup can be
        // made of it.
        EXPECT_TRUE(readFile(live + ".restore_rollback_" + Clock::now().format("yyyyMMdd_HHmmss")) ==
                    damaged);
    }
    EXPECT_THAT(errorLog(), Holds("BOZUK_VERITABANI_HAM_GERI_DONUS"));
}

TEST_F(Restore, NeedsNoBackupWithoutALiveFileOrWhenItWasAlreadyApplied) {
    // Only the main file goes. The log with the second pupil stays behind, and the count at the
    // end shows that it does not leak into the restored database.
    QFile::remove(live);
    // The first round finds no live file, the second finds the one just restored. Neither has
    // anything worth saving, so the list keeps its single backup.
    for (int attempt = 0; attempt < 2; ++attempt) {
        schedule(backup);
        EXPECT_NE(Recovery::applyPendingRestoreIfAny(), std::nullopt);
    }
    EXPECT_EQ(Maintenance::listBackups().size(), 1);
    EXPECT_EQ(count("students"), 1);
}

TEST_F(Restore, OnceDoneItRemovesTheCopiesOfAnAttemptCutOffBeforeButNotTheOnlyWayBack) {
    // A raw copy of a damaged database, which no backup holds.
    const QString onlyWayBack = live + ".restore_rollback_20250101_000000";
    writeFileAtomically(onlyWayBack, "bozuk");
    // The earlier attempt was cut off either before the live file was replaced or just after it.
    for (const bool wasSwapped : {false, true}) {
        closeDatabase();
        // Keeps the names of this round's leftovers apart from those of the round before.
        clock.advance(1h);
        const PendingDatabaseRestore restore = schedule(backup);
        // What an attempt that was killed midway left: its backup of the live database, its raw copy of it
        // with the log, and its copy of the incoming one.
        const QString earlier = Clock::now().format("yyyyMMdd_HHmmss");
        ASSERT_TRUE(QFile::copy(backup, inBackupFolder("pre_restore_" + earlier + ".db")));
        ASSERT_TRUE(QFile::copy(live, live + ".restore_rollback_" + earlier));
        writeFileAtomically(live + ".restore_rollback_" + earlier + "-wal", "log");
        ASSERT_TRUE(QFile::copy(backup, live + ".restore_incoming_" + earlier));
        if (wasSwapped) {
            // The old log has to go along with its file, or the staged copy would stand beside the
            // log of another database.
            database_files::removeCompanions(live);
            QFile::remove(live);
            ASSERT_TRUE(QFile::copy(restore.stagedPath, live));
        }
        // The attempt that finishes the work runs under a later time stamp than the one cut off,
        // so their files can be told apart.
        clock.advance(1s);
        EXPECT_NE(Recovery::applyPendingRestoreIfAny(), std::nullopt);
        // Everything stamped with the earlier attempt's time is gone, whether or not it had
        // reached the swap; the copy from 2025 stays.
        EXPECT_THAT(filesIn(ApplicationPaths::databaseFolder()),
                    ElementsAre("merovia.db", "merovia.db.restore_rollback_20250101_000000"))
            << wasSwapped;
        EXPECT_EQ(count("students"), 1);
    }
    EXPECT_EQ(readFile(onlyWayBack), "bozuk");
}

TEST_F(Restore, NeitherItNorAResetTouchesADatabaseThatAnotherProcessHasOpenButBothWaitForItsEnd) {
    Child otherProcess({"sqlite3", live});
    otherProcess.write("SELECT COUNT(*) FROM students;\n");
    // Once the answer arrives, sqlite3 surely has the file open. Without this wait the restore
    // could run before it.
    ASSERT_TRUE(otherProcess.waitForReadyRead());

    schedule(backup);
    EXPECT_EQ(
        messageOf(Recovery::applyPendingRestoreIfAny),
        "Bekleyen geri yükleme uygulanamadı. Veritabanı başka bir Merovia penceresinde veya başka bir programda açık. Diğer Merovia pencerelerini ve Şifre Terminalini kapatıp programı yeniden açın. Geri yükleme o açılışta uygulanacak.");
    // Unlike a forged request, which is archived, this one stays for a later start.
    EXPECT_NE(Recovery::getPendingRestore(), std::nullopt);
    TestStageResetService::scheduleReset();
    EXPECT_EQ(
        messageOf(TestStageResetService::applyPendingResetIfAny),
        "Veritabanı başka bir Merovia penceresinde veya başka bir programda açık. Diğer Merovia pencerelerini ve Şifre Terminalini kapatıp programı yeniden açın.");

    // The other process can still write after both refusals, which shows that its file was neither
    // swapped nor wiped under it.
    otherProcess.write("UPDATE students SET first_name = 'Deniz';\n.quit\n");
    EXPECT_EQ(otherProcess.waitForExit(), 0);
    EXPECT_EQ(count("students WHERE first_name = 'Deniz'"), 2);
    // The count above opened the database in this process, and that connection has to go before
    // the file is replaced.
    closeDatabase();
    EXPECT_EQ(Recovery::applyPendingRestoreIfAny(),
              "Veritabanı merovia_20260309_140500.db yedeğinden geri yüklendi.");
    EXPECT_EQ(count("students"), 1);
    // The restore clears its own files only and leaves the reset request for the call below.
    EXPECT_THAT(filesIn(ApplicationPaths::recoveryFolder()), ElementsAre("test_stage_reset.json"));
    closeDatabase();
    EXPECT_NE(TestStageResetService::applyPendingResetIfAny(), std::nullopt);
}

TEST_F(Restore, OfSeveralStartsAtOnceOneRestoresAndAllFindItsResult) {
    schedule(backup);
    EXPECT_TRUE(runInProcesses(4, [](int index) {
        Recovery::applyPendingRestoreIfAny();
        // Every process adds a pupil after its start. A second restore would throw away pupils
        // added before it, and the total would fall short of one restored and four added.
        addStudent({.schoolNo = QString::number(900 + index)});
    }));
    EXPECT_EQ(count("students"), 1 + 4);
}

TEST_F(Restore, WaitsOnlyForALockWhoseHolderIsAlive) {
    // Nothing is scheduled in this test. The call takes the lock before it knows that, so it has
    // to wait even without a request.
    periods().recoveryLockWait = 100ms;
    {
        // The block limits the life of this lock, so it is released before the lock file is
        // written by hand.
        const RecoveryLock held;
        EXPECT_THAT(readFile(inRecovery("database_restore.lock")),
                    Holds("; Baslangic=2026-03-09T14:05:00.000"));
        EXPECT_EQ(messageOf(Recovery::applyPendingRestoreIfAny),
                  "Veritabanı geri yükleme kilidi 30 saniye içinde alınamadı.");
    }
    // Process 1 exists on Linux but never took this lock. A file that merely names it must not
    // hold up a start.
    writeFileAtomically(inRecovery("database_restore.lock"), "PID=1; Baslangic=2026-03-09T14:05:00.000");
    EXPECT_NO_THROW(Recovery::applyPendingRestoreIfAny());
}

TEST_F(Restore, AResetWipesTheDataAndAPendingRestoreButNotLogsOrWhatALinkPointsTo) {
    const QStringList wiped = {ApplicationPaths::photosFolder("calls") + "/a.jpg",
                               ApplicationPaths::reportsFolder() + "/a.csv"};
    const QStringList kept = {ApplicationPaths::logsFolder() + "/a.log",
                              ApplicationPaths::configFolder() + "/a.json",
                              ensureFolder(path("belgeler")) + "/a.txt"};
    for (const QString& file : wiped + kept)
        writeFileAtomically(file, "x");
    // Both links lie in folders that are wiped and lead to one that must survive. A deletion that
    // followed them would take a.txt with it.
    QFile::link(path("belgeler"), inRecovery("baglanti"));
    QFile::link(path("belgeler"), ApplicationPaths::reportsFolder() + "/baglanti");
    schedule(backup);
    // Without a request nothing is wiped, however much there is to wipe.
    EXPECT_EQ(TestStageResetService::applyPendingResetIfAny(), std::nullopt);

    TestStageResetService::scheduleReset();
    EXPECT_EQ(readFile(inRecovery("test_stage_reset.json")),
              R"({"requested_at":"2026-03-09T14:05:00.000","requested_by":"YONETIM","preserve":["logs"]})");
    EXPECT_THAT(*TestStageResetService::applyPendingResetIfAny(),
                Holds("Hata loglari korundu. Isteyen=YONETIM"));
    // The backup is in neither list, so it is expected to be gone, like the photo and the report.
    for (const QString& file : wiped + kept + QStringList{backup})
        EXPECT_EQ(QFile::exists(file), kept.contains(file)) << file;
    EXPECT_TRUE(QDir(ApplicationPaths::recoveryFolder()).isEmpty());
    // Counting opens the database anew, and it comes up empty and usable.
    EXPECT_EQ(count("students"), 0);

    closeDatabase();
    // A descriptor that cannot be read still leads to a result, with BILINMEYEN standing in for
    // the requester.
    writeFileAtomically(inRecovery("test_stage_reset.json"), "bozuk");
    EXPECT_THAT(*TestStageResetService::applyPendingResetIfAny(), Holds("Isteyen=BILINMEYEN"));
}

} // namespace
} // namespace merovia::test
