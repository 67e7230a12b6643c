/*
 * Checks what reaches the runtime log and when: masking, the layout of a record, rotation and
 * pruning, throttling, and the report on a session that did not end cleanly. Apart from the
 * masking table, the tests run in the folder of the SchoolTest fixture and mostly read the log
 * back as text. FakeClock sets the times in records and file names, while modification times come
 * from the file system, so file ages have to be worked out against the matching clock.
 */
#include "base/files.h"
#include "core/logging/runtime_log_service.h"
#include "core/logging/sensitive_data_sanitizer.h"
#include "core/runtime/crash_sentinel_service.h"
#include "data/application_paths.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Not;

/// Writes a file as if it had last been changed `age` before `now`.
void writeAged(const QString& path, const QByteArray& content, std::chrono::seconds age,
               const QDateTime& now = QDateTime::currentDateTime()) {
    writeFileAtomically(path, content);
    QFile file(path);
    // Setting a file's time needs an open file. ReadWrite keeps the content just written, where
    // WriteOnly would truncate it.
    file.open(QIODevice::ReadWrite);
    file.setFileTime(now.addSecs(-age.count()), QFile::FileModificationTime);
}

/// The time that the file system gives a file written now. Files that the program writes get it, whatever a
/// test or a moved clock makes the time of day.
QDateTime fileSystemNow(const QString& folder) {
    const QString probe = folder + "/.probe";
    writeFileAtomically(probe, "");
    const QDateTime now = QFileInfo(probe).lastModified();
    QFile::remove(probe);
    return now;
}

TEST(Sanitizer, MasksWhatIsPersonal) {
    // A label's value is masked up to the semicolon, and its colon or spaced equals sign becomes a
    // plain one. Seven digits stay and eight are masked. A phone number must be recognised before
    // the rule for long numbers can claim it. A Windows user name may contain a blank, so it ends
    // at the next backslash.
    const std::pair<const char*, const char*> cases[] = {
        {"PIN: 1234", "PIN=[GIZLENDI]"},
        {"sifre =abc;devam", "sifre=[GIZLENDI];devam"},
        {"guid: 5", "guid: 5"},
        {"kart_no=0500000000", "kart_no=[GIZLENDI]"},
        {"+905000000000 1234567 12345678", "[TELEFON_GIZLENDI] 1234567 [UZUN_NUMARA_GIZLENDI]"},
        {"Veli@Ornek.com.tr yazdı", "[EPOSTA_GIZLENDI] yazdı"},
        {R"(C:\Users\ornek kullanici\AppData\x.db)", R"(C:\Users\[KULLANICI]\AppData\x.db)"},
        {"/home/ayse/x.db", "/home/[KULLANICI]/x.db"},
    };
    for (const auto& [text, masked] : cases)
        EXPECT_EQ(SensitiveDataSanitizer::sanitize(text), masked);
}

using ErrorLog = SchoolTest;

TEST_F(ErrorLog, ARecordIsSanitisedAndNamesItsFile) {
    const FakeClock clock("2025-03-14T09:30:00");
    const OptionalText file =
        RuntimeLogService::writeError("DENEME", Failure("pin=1234 olmadı"), " Veli 05320000000 ");
    ASSERT_EQ(file, path("school/data/logs/uygulama_20250314.log"));
    // The expected text stops just before the line number, so moving code about in this file does
    // not break the test.
    EXPECT_THAT(
        errorLog(),
        Holds(
            QString(60, '-') +
            "\nZaman    : 2025-03-14T09:30:00.000\nKategori : DENEME\n"
            "Ayrinti  : Veli [TELEFON_GIZLENDI]\nHata     : pin=[GIZLENDI] olmadı\nIz        : logging_test.cpp:"));
}

TEST_F(ErrorLog, IsPrunedOnlyWhenAFullFileIsRotated) {
    const FakeClock clock("2025-03-14T09:30:00");
    const QDir logs(ApplicationPaths::logsFolder());
    // Aged against the files that the log itself writes, which are the ones that prune compares them with.
    const QDateTime now = fileSystemNow(logs.path());
    for (int day = 1; day <= 11; ++day)
        writeAged(logs.filePath(QString("uygulama_eski_%1.log").arg(day)), "eski", 24h * day, now);
    // By far the oldest file, and its name begins like a log's, but it is a lock and pruning has
    // to leave it alone.
    writeAged(logs.filePath("uygulama_calisiyor_yonetim.lock"), "", 24h * 99, now);

    const QString today = *RuntimeLogService::writeError("DENEME", Failure("ilk"));
    // Eleven old logs, the lock and today's file: the first record of a day prunes nothing,
    // however old the rest are.
    EXPECT_EQ(logs.entryList(QDir::Files).size(), 13);

    // Ten bytes short of 5 MiB leaves no room for the next record. The full file is renamed with
    // the time of day and a new one starts under the old name.
    QFile::resize(today, 5 * 1024 * 1024 - 10);
    EXPECT_EQ(RuntimeLogService::writeError("DENEME", Failure("ikinci")), today);
    EXPECT_LT(QFileInfo(today).size(), 1000);
    for (const char* kept :
         {"uygulama_20250314_093000000.log", "uygulama_eski_9.log", "uygulama_calisiyor_yonetim.lock"})
        EXPECT_TRUE(logs.exists(kept)) << kept;
    // The ninth old log stays and the tenth goes, which pins the limit from both sides.
    EXPECT_FALSE(logs.exists("uygulama_eski_10.log"));
}

TEST_F(ErrorLog, AFolderThatCannotBeMadeIsNoFailure) {
    // A plain file that already has the folder's name makes creating the folder fail.
    writeFileAtomically(ApplicationPaths::dataRoot() + "/logs", "a file where the folder should be");
    EXPECT_EQ(RuntimeLogService::writeError("DENEME", Failure("olmadı")), std::nullopt);
    // Starting a session must also get by without the folder, or a logging problem would stop the
    // program from starting.
    EXPECT_NO_THROW(CrashSentinelService::beginSession("yonetim"));
}

TEST_F(ErrorLog, AJobThatKeepsFailingIsLoggedEveryFiveMinutes) {
    FakeClock clock;
    ThrottledErrorLog log("DENEME");
    for (int minute = 0; minute <= 6; ++minute, clock.advance(60s))
        log.failed(Failure("olmadı"));
    log.succeeded();
    log.failed(Failure("olmadı"));
    // The failures at minutes 0 and 5 are logged. The one at minute 7 comes just two minutes
    // later, but the success before it ended the quiet period, which makes three.
    EXPECT_EQ(errorLog().count("Kategori"), 3);
}

class CrashSentinel : public SchoolTest {
protected:
    // Evaluated while the fixture is being constructed, after its base class and before SetUp, so
    // the logs folder has to be settled by then. The file name ends in the mode that the tests
    // pass to beginSession.
    QString note = ApplicationPaths::logsFolder() + "/watchdog_restart_cagri_ekrani.txt";
};

TEST_F(CrashSentinel, ACleanEndLeavesNothingToReport) {
    CrashSentinelService::beginSession("cagri_ekrani");
    CrashSentinelService::markCleanShutdown();
    // The note is recent, but the session ended cleanly: it must not be reported, and it is
    // removed all the same, so that it cannot explain a later crash.
    writeAged(note, "eski not", 1min);
    CrashSentinelService::beginSession("cagri_ekrani");
    EXPECT_EQ(errorLog(), "");
    EXPECT_FALSE(QFile::exists(note));
}

TEST_F(CrashSentinel, OnlyARecentWatchdogNoteExplainsAnUncleanEnd) {
    CrashSentinelService::beginSession("cagri_ekrani");
    writeAged(note, "Bellek doldu", 31min);
    // Beginning again without markCleanShutdown in between is how these tests play a crash. A note
    // 31 minutes old is too old to be its cause.
    CrashSentinelService::beginSession("cagri_ekrani");
    EXPECT_THAT(errorLog(),
                AllOf(Holds("ONCEKI_OTURUM_BEKLENMEDIK_KAPANDI\nAyrinti  : Mod=cagri_ekrani; Baslangic="),
                      Not(Holds("Bellek"))));

    // The session begun just above was not ended either, so this is a second crash. Ten minutes is
    // recent enough, and the note's text is trimmed before it is logged.
    writeAged(note, " Yanıt yok \n", 10min);
    CrashSentinelService::beginSession("cagri_ekrani");
    EXPECT_THAT(errorLog(),
                Holds("WATCHDOG_YENIDEN_BASLATTI\nAyrinti  : Yanıt yok\nOncekiOturum=Mod=cagri_ekrani"));
    EXPECT_FALSE(QFile::exists(note));
}

} // namespace
} // namespace merovia::test
