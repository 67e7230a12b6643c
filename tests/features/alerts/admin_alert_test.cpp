/*
 * Checks the alert screen against the database: resolving and reopening with their audit records,
 * and actions that must fail without a trace. Alerts are raised directly through the repository
 * before the screen is shown, and the rows, notices and tables are compared after each click.
 */
#include "features/alerts/data/admin_alert_repository.h"
#include "features/alerts/presentation/admin_alert_screen.h"
#include "support/center_test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

using Alerts = CenterTest;

TEST_F(Alerts, AreResolvedAndReopenedWithAnAuditRecordEach) {
    signIn();
    // Dated an hour back, so the test alert created next stands above it.
    AdminAlertRepository::raise(
        {AlertTypes::unansweredCall, "Elif Yılmaz çağrısına öğretmen yanıt vermedi", "Cagri=12"},
        Clock::now() - 1h);
    showInCenter<AdminAlertScreen>();
    click("Test uyarısı oluştur");
    EXPECT_THAT(rows(), ElementsAre(Holds("Test idare uyarısı"), Holds("Cagri=12")));

    clickRow("Test idare uyarısı", "Çözüldü");
    EXPECT_THAT(rows(), ElementsAre(Holds("Cagri=12")));
    click("Çözülmüş uyarıları göster");
    // Open alerts come before resolved ones, even when they are older.
    EXPECT_THAT(rows(), ElementsAre(Holds("Cagri=12"), Holds("Test idare uyarısı")));
    screenshot("alerts");

    clickRow("Test idare uyarısı", "Yeniden Aç");
    EXPECT_EQ(count("admin_alerts WHERE is_resolved = 0 AND resolved_at IS NULL"), 2);
    // Raising an alert through the repository leaves no record; the button's alert has id 2.
    EXPECT_THAT(auditTrail(),
                ElementsAre("TEST_UYARISI_OLUSTURULDU|UYARI|Uyari=2|mudur",
                            "UYARI_COZULDU|UYARI|Uyari=2|mudur", "UYARI_YENIDEN_ACILDI|UYARI|Uyari=2|mudur"));
}

TEST_F(Alerts, AFailedActionIsShownAndChangesNothing) {
    signIn();
    AdminAlertRepository::raise({AlertTypes::test, "Kaybolan uyarı"}, Clock::now());
    showInCenter<AdminAlertScreen>();
    // Deleted behind the screen's back, so the click hits a row that no longer exists.
    database().execute("DELETE FROM admin_alerts");
    clickRow("Kaybolan uyarı", "Çözüldü");
    EXPECT_EQ(notice(), "Uyarı kaydı bulunamadı.");

    // The role changes while the screen is open, so the right must be checked at the action
    // itself.
    signIn(AppRoles::deputyDirector);
    click("Test uyarısı oluştur");
    EXPECT_EQ(notice(), "Bu işlem için sistem yönetimi yetkisi gereklidir.");
    EXPECT_EQ(count("audit_logs") + count("admin_alerts"), 0);
    click("Yenile");
    EXPECT_THAT(shownText(), Holds("Uyarılar açılamadı:\nBu işlem için sistem yönetimi yetkisi gereklidir."));
}

} // namespace
} // namespace merovia::test
