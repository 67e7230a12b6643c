/*
 * Tests the measuring of the installation's health, the cards that show it, and backup, restore
 * and reset as started from the screen. Files placed in the application's folders serve as input
 * to SystemHealthService, while the colour tests pass a handmade snapshot straight to healthCards.
 * Restore and reset are only prepared here: the tests look for pending requests, files in the
 * recovery folder and audit entries. The fake clock fixes the names of backups and logs.
 */
#include "base/files.h"
#include "core/recovery/database_recovery_service.h"
#include "data/application_paths.h"
#include "features/health/domain/byte_size.h"
#include "features/health/presentation/health_cards.h"
#include "features/health/services/system_health_service.h"
#include "support/center_test.h"
#include "support/stand_in.h"

#include <QScrollArea>
#include <QScrollBar>

namespace merovia::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr qint64 megabyte = 1024 * 1024;

class SystemHealth : public CenterTest {
protected:
    void open() { openSection("Sistem Sağlığı ve Veri Kurtarma"); }

    // The content is written as given, so that unreadable heartbeats can be stored too.
    static void addHeartbeat(const QString& name, const QByteArray& content) {
        writeFileAtomically(ApplicationPaths::logsFolder() + "/runtime_heartbeat_" + name + ".json", content);
    }

    /// The colour in which the cards of a snapshot show that value.
    QColor colorOf(const QString& value, const SystemHealthSnapshot& snapshot) {
        // The page is built from the given snapshot without measuring anything, so a value can be
        // set to the exact byte.
        showInCenter<ui::Page>("Sistem Sağlığı")->setScrollingBody(healthCards(snapshot, {}));
        settle();
        const auto labels = all<QLabel>();
        const auto label = std::ranges::find(labels, value, &QLabel::text);
        // A text that is not found gives an invalid colour, which equals no theme colour, so the
        // comparison fails instead of dereferencing the end.
        return label == labels.end() ? QColor() : (*label)->palette().color(QPalette::WindowText);
    }

    FakeClock clock;
    // The name follows from the time at which the fake clock starts, 14:05:00. A test that moved
    // the clock before the backup would need another path.
    QString backupPath = DatabaseMaintenanceService::databaseBackupFolder() + "/merovia_20260309_140500.db";
};

TEST_F(SystemHealth, AnEmptyInstallationIsMeasuredWithoutBeingChanged) {
    const SystemHealthSnapshot snapshot = SystemHealthService::collect();
    EXPECT_EQ(snapshot.integrityMessage, "Dosya bulunamadı.");
    // The bound also catches a wrong unit: 50 MB reported in kilobytes would be 51200 and fall
    // below it.
    EXPECT_GT(snapshot.currentRssBytes, megabyte);
    EXPECT_GE(snapshot.peakRssBytes, snapshot.currentRssBytes)
        << "the management mode runs no health monitor";
    EXPECT_GT(snapshot.freeDiskBytes, 0);
    // Measuring must not create what it looks for, neither the database nor the log folder.
    EXPECT_FALSE(QFile::exists(snapshot.databasePath));
    EXPECT_FALSE(QFile::exists(snapshot.dataRootPath + "/logs"));
}

TEST_F(SystemHealth, ShowsFoldersAndHeartbeatsNewestFirst) {
    // 1000 and 536 bytes make 1536, shown as 1.5 KB. The subfolder counts, but the link does not,
    // or there would be three files.
    writeFileAtomically(ApplicationPaths::photosFolder("calls") + "/a.jpg", QByteArray(1000, 'x'));
    writeFileAtomically(ApplicationPaths::photosFolder("calls/eski") + "/b.jpg", QByteArray(536, 'x'));
    QFile::link(ApplicationPaths::photosFolder("calls") + "/a.jpg",
                ApplicationPaths::photosFolder("calls") + "/c.jpg");
    addHeartbeat("bozuk", "{");
    // The memory is stored as a string and still read as a number: 1234 bytes become 1.2 KB. A
    // heartbeat without it shows its time only.
    addHeartbeat("cagri_ekrani", R"({"timestamp":"2026-03-09T13:00:00.000","rss_bytes":"1234"})");
    addHeartbeat("dizi", "[]");
    addHeartbeat("sifre_terminali", R"({"timestamp":"2026-03-09T14:04:30.000"})");
    open();

    EXPECT_THAT(shownText(), Holds("2 dosya / 1.5 KB"));
    EXPECT_THAT(shownText().split('\n').filter("Son sinyal"),
                ElementsAre("Son sinyal: 09.03.2026 14:04", "Son sinyal: 09.03.2026 13:00 • RAM 1.2 KB",
                            "Son sinyal: okunamadı"));
    // Scrolls every area to its end so that the screenshot shows the lower cards.
    for (QScrollArea* area : ui::descendants<QScrollArea>(sections()))
        area->verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    screenshot("health-bottom");
}

TEST_F(SystemHealth, ValuesAreJudgedAtTheirThresholds) {
    // Exactly 512 MB free is still enough, and one byte less is not. Both are shown as 512.0 MB,
    // so the colour must be chosen from the bytes and not from the rounded text.
    EXPECT_EQ(colorOf("512.0 MB", {.freeDiskBytes = 512 * megabyte}), ui::theme::success);
    EXPECT_EQ(colorOf("512.0 MB", {.freeDiskBytes = 512 * megabyte - 1}), ui::theme::danger);
    // For memory the limit itself already counts as too much: 768 MB is red, one byte less is
    // green.
    EXPECT_EQ(colorOf("768.0 MB", {.peakRssBytes = 768 * megabyte}), ui::theme::danger);
    EXPECT_EQ(colorOf("768.0 MB", {.peakRssBytes = 768 * megabyte - 1}), ui::theme::success);
    // A value that could not be measured is neither good nor bad and keeps the ordinary text
    // colour.
    EXPECT_EQ(colorOf("Ölçülemedi", {}), ui::theme::ink);
    EXPECT_EQ(colorOf("Sorunlu: Dosya boş.", {.integrityMessage = "Dosya boş."}), ui::theme::danger);
    // The unit changes at exactly 1024, and gigabytes get two decimals instead of one.
    EXPECT_THAT((std::array{formatBytes(1023), formatBytes(1024), formatBytes(megabyte),
                            formatBytes(1024 * megabyte)}),
                ElementsAre("1023 B", "1.0 KB", "1.0 MB", "1.00 GB"));
}

TEST_F(SystemHealth, ABackupIsMadeStagedAndCancelledAndEachStepIsAudited) {
    open();
    // This click does not wait for the backup to end, so the next line sees the other action
    // locked while it runs. settle() then lets it finish.
    clickAndGoOn("Şimdi Doğrulanmış Yedek Al");
    EXPECT_FALSE(button("Deneme Verilerini Sifirla")->isEnabled());
    settle();
    EXPECT_EQ(notice(), "Doğrulanmış veritabanı yedeği oluşturuldu: " + backupPath);
    screenshot("health");

    click("Geri Yükle");
    EXPECT_THAT(shownText(), Holds("pencerelerini ve Şifre Terminalini tamamen kapatmanız gerekir."));
    screenshot("health-restore-question");
    click("Vazgeç");
    // Leaving the question must not leave a request for the next start behind.
    EXPECT_EQ(DatabaseRecoveryService::getPendingRestore(), std::nullopt);

    click("Geri Yükle");
    click("Geri Yüklemeyi Hazırla");
    EXPECT_THAT(shownText(), Holds("Şimdi Şifre Terminalini tepsi menüsünden Tamamen Kapatın"));
    screenshot("health-restore-ready");
    click("Tamam");
    screenshot("health-pending");
    click("Bekleyen Geri Yüklemeyi İptal Et");
    EXPECT_THAT(shownText(), Holds("Bir sonraki açılış için bekleyen geri yükleme yok."));
    // Cancelling also removes the prepared files, not just the request.
    EXPECT_TRUE(QDir(ApplicationPaths::recoveryFolder()).isEmpty());

    // ElementsAre demands exactly these three entries in this order, so the question that was left
    // with "Vazgeç" adds none.
    EXPECT_THAT(
        auditTrail().filter("|VERI_KURTARMA|"),
        ElementsAre(
            "VERITABANI_YEDEGI_ELLE_ALINDI|VERI_KURTARMA|Dosya=" + backupPath + "|mudur",
            Holds(
                "HAZIRLANDI|VERI_KURTARMA|Yedek=merovia_20260309_140500.db; Zaman=2026-03-09T14:05:00.000|"),
            Holds("VERITABANI_GERI_YUKLEME_IPTAL_EDILDI|")));
}

TEST_F(SystemHealth, AFailureIsToldWithItsLogFileAndAFailedAuditStopsNothing) {
    // The file has the name of a backup but is no SQLite database, so it is offered for restoring
    // and fails only when it is checked.
    writeFileAtomically(backupPath, QByteArray(4096, 'x'));
    open();
    click("Geri Yükle");
    click("Geri Yüklemeyi Hazırla");
    EXPECT_THAT(shownText(), Holds("Geri yükleme hazırlanamadı\nSeçilen yedek bozuk: "));
    EXPECT_THAT(shownText(), Holds("\n\nLog: " + ApplicationPaths::logsFolder() + "/uygulama_20260309.log"));
    EXPECT_THAT(errorLog(), Holds("VERITABANI_GERI_YUKLEME_HAZIRLAMA"));
    screenshot("health-failure");
    click("Tamam");

    // From here on every audit entry fails to be written, yet the backup itself must succeed.
    database().execute("DROP TABLE audit_logs");
    click("Şimdi Doğrulanmış Yedek Al");
    EXPECT_THAT(notice(), Holds("Doğrulanmış veritabanı yedeği oluşturuldu"));
}

TEST_F(SystemHealth, AFailedRefreshOffersARetryAndLaterKeepsTheLastSnapshot) {
    const QString photos = ApplicationPaths::dataRoot() + "/photos";
    // An ordinary file where the photo folder belongs makes creating the folder fail, and with it
    // the whole measurement.
    writeFileAtomically(photos, "bir dosya");
    open();
    EXPECT_THAT(errorLog(), Holds("SISTEM_SAGLIK_EKRANI"));
    QFile::remove(photos);
    click("Tekrar Dene");

    // The successful retry has created the folder, so it must go before a file can block its place
    // again.
    QDir(photos).removeRecursively();
    writeFileAtomically(photos, "bir dosya");
    click("Yenile");
    // This time a snapshot exists: the error appears as a notice and the earlier cards stay
    // visible.
    EXPECT_THAT(notice(), Holds("Klasör oluşturulamadı"));
    EXPECT_THAT(shownText(), Holds("Genel Durum"));
}

TEST_F(SystemHealth, TheResetNeedsItsWord) {
    const QString request = ApplicationPaths::recoveryFolder() + "/test_stage_reset.json";
    open();
    click("Deneme Verilerini Sifirla");
    // One letter is missing, so even Enter must not write the request.
    typeKeys("SIFIRL\n");
    EXPECT_FALSE(QFile::exists(request));
    // Spaces around the word and small letters are accepted.
    type("Onaylamak icin SIFIRLA yazin:", " sifirla ");
    screenshot("health-reset");
    click("Sifirlamayi Hazirla");
    EXPECT_THAT(shownText(), Holds("Sifirlama hazir"));
    EXPECT_TRUE(QFile::exists(request));
    EXPECT_THAT(auditTrail(), Contains(Holds("DENEME_VERILERI_SIFIRLAMA_HAZIRLANDI")));
}

TEST_F(SystemHealth, OpensTheFolderOfTheDatabaseNotTheFile) {
    // Takes the place of the desktop's opener and records its arguments. It must exist before the
    // click.
    const StandIn opener("xdg-open");
    open();
    click("Veritabanı Konumunu Aç");
    EXPECT_THAT(opener.waitForCalls().front().arguments, ElementsAre(ApplicationPaths::databaseFolder()));
}

} // namespace
} // namespace merovia::test
