/*
 * Works through the recovery key, the session timeout and the audit chain, partly on the screens
 * and partly on the repository behind them. A key is read from the clipboard and compared with the
 * stored record, since the screen does not show it again. The permission test changes the user
 * between steps and reads the audit trail last, so an entry left by a refused action would show up
 * there. The fake clock fixes the creation time that the settings screen prints.
 */
#include "data/application_paths.h"
#include "features/security/presentation/security_audit_screen.h"
#include "features/security/presentation/security_settings_screen.h"
#include "support/center_test.h"

#include <QClipboard>
#include <QTest>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

class SecurityTest : public CenterTest {
protected:
    // Presses one of the two buttons that lead to a new key, and returns that key from the
    // clipboard once the dialog is closed.
    QString generateKey(const QString& button) {
        click(button);
        click("Yeni Anahtar Üret");
        click("Panoya Kopyala");
        screenshot("recovery-key");
        // The key is shown this once: neither Escape nor a click beside the dialog may take it away.
        press(Qt::Key_Escape);
        // A point 4 pixels in from the top left corner, which lies beside the dialog.
        QTest::mouseClick(front(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(hasButton("Kaydettim ve Kapat"));
        click("Kaydettim ve Kapat");
        return QGuiApplication::clipboard()->text();
    }

    // The record can only be asked whether a key matches it; value() fails the test if no settings
    // row exists.
    static PasswordRecord storedKey() {
        const auto read = [](const Row& row) { return PasswordRecord::fromRow(row, "recovery_key"); };
        return database().queryOne("SELECT * FROM app_security_settings", {}, read).value();
    }

    FakeClock clock;
};

TEST_F(SecurityTest, ANewRecoveryKeyIsShownOnceAndReplacesTheOldOne) {
    // Without the settings row the screen falls back to no key and a timeout of 15 minutes.
    database().execute("DELETE FROM app_security_settings");
    openSection("Oturum ve Şifre Kurtarma");
    screenshot("security-settings");
    EXPECT_THAT(shownText(), AllOf(Holds("Kurtarma anahtarı oluşturulmadı"), Holds("15 dakika")));
    click("Anahtar Oluştur");
    click("Vazgeç");
    EXPECT_THAT(auditTrail(), IsEmpty());

    const QString first = generateKey("Anahtar Oluştur");
    // Five groups of four follow the prefix, 28 characters in all. I, O, 0 and 1 are left out of
    // the alphabet, so they cannot be mistaken for one another when the key is copied by hand.
    EXPECT_TRUE(matchesWhole(first, "WEQ(-[A-HJ-NP-Z2-9]{4}){5}")) << first;
    EXPECT_TRUE(storedKey().matches(first));
    EXPECT_THAT(shownText(), AllOf(Holds("Son oluşturma: 09.03.2026 14:05"), Not(Holds(first))));

    const QString second = generateKey("Anahtarı Yenile");
    EXPECT_TRUE(storedKey().matches(second));
    // Renewing overwrites the record, so the first key stops working at once.
    EXPECT_FALSE(storedKey().matches(first));
    EXPECT_EQ(
        auditTrail().last(),
        "KURTARMA_ANAHTARI_YENILENDI|YETKI|Yapan=mudur; Rol=MUDUR; AnahtarAcikMetinKaydedilmedi=true|mudur");
}

TEST_F(SecurityTest, OnlyAUserAdministratorChangesTheSettings) {
    const AppUser director = signIn();
    showInCenter<SecuritySettingsScreen>(director);
    choose("Hareketsizlik süresi", "120 dakika");
    EXPECT_EQ(messageOf([&] { SecuritySettingsRepository().setSessionTimeout(director, 45); }),
              "Geçersiz oturum süresi.");
    // 5 minutes is a choice the screen offers, so this refusal is about the unknown user and not
    // about the value.
    EXPECT_EQ(messageOf([] { SecuritySettingsRepository().setSessionTimeout({.id = 99}, 5); }),
              "İşlemi yapan kullanıcı doğrulanamadı.");

    // An administrator may open the screen but not change it. After the refusal the list returns
    // to the stored 120, and no dialog with a key is left open.
    showInCenter<SecuritySettingsScreen>(signIn(AppRoles::administrator));
    choose("Hareketsizlik süresi", "5 dakika");
    EXPECT_EQ(notice(), "Oturum süresi kaydedilemedi:\nBu işlem yalnızca müdür hesabıyla yapılabilir.");
    EXPECT_EQ(field("Hareketsizlik süresi")->value(), "120");
    click("Anahtar Oluştur");
    click("Yeni Anahtar Üret");
    EXPECT_THAT(notice(), Holds("Anahtar oluşturulamadı:\n"));
    EXPECT_FALSE(hasDialog());
    // The one successful change is the only entry: the refused timeouts and the refused key wrote
    // nothing.
    EXPECT_THAT(auditTrail(), ElementsAre("OTURUM_SURESI_GUNCELLENDI|YETKI|Yapan=mudur; Dakika=120|mudur"));
}

TEST_F(SecurityTest, TheAuditScreenNamesTheFirstAlteredRecord) {
    for (int record = 0; record < 3; ++record)
        AuditLogService().write(database(), {.action = "OGRENCI_EKLENDI", .category = "OGRENCI"});
    openSection("Güvenlik Denetimi");
    EXPECT_THAT(shownText(), AllOf(Holds("İşlem kaydı zinciri sağlam"), Holds("3 zincirlenmiş kayıt"),
                                   Holds(ApplicationPaths::databaseFile()), Not(Holds("İlk sorunlu kayıt"))));

    // Changes the row behind the service's back, so its content no longer fits the chain. Record 2
    // is the one altered, and so the one named.
    database().execute("UPDATE audit_logs SET details = 'değişti' WHERE id = 2");
    click("Yeniden denetle");
    screenshot("security-audit");
    EXPECT_THAT(shownText(), AllOf(Holds("İşlem kaydı zincirinde sorun var"), Holds("İlk sorunlu kayıt: 2")));

    // The deputy director may not see the audit, and the screen shows the refusal in place of the
    // result.
    signIn(AppRoles::deputyDirector);
    showInCenter<SecurityAuditScreen>();
    EXPECT_THAT(shownText(),
                Holds("Güvenlik denetimi açılamadı:\nBu işlem için sistem yönetimi yetkisi gereklidir."));
}

} // namespace
} // namespace merovia::test
