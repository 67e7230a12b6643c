/*
 * Drives the sign-in gate through its forms: first setup, login, lock, forced password change and
 * the reset through support. What the gate shows depends on the database at the moment showGate()
 * runs, so tests add accounts, alter tables or set up the support desk before it. An empty user
 * table leads to the first setup, an existing account to the login. Results are read from the
 * shown text, the session, the audit trail and the tables.
 */
#include "app/management_screens.h"
#include "core/security/session_context.h"
#include "features/auth/data/user_repository.h"
#include "features/auth/presentation/password_reset_dialog.h"
#include "features/school/data/school_order_profile_repository.h"
#include "support/screen_test.h"
#include "support/stand_in.h"
#include "support/support_desk.h"

#include <QClipboard>
#include <QScopeGuard>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Not;

class SignInGateTest : public ScreenTest {
protected:
    void showGate() {
        showSignInGate(screens());
        settle();
    }

    void fillFirstSetup() {
        type("Müdür adı soyadı", "Ayşe Yıldırım");
        type("Kullanıcı adı", "ayse");
        type("Okul e-posta adresi", "Okul@Cinar.example");
        type("Müdür telefon numarası", "0532 000 11 22");
    }

    // The line feed after the last field submits the form, so a call is one complete attempt. The
    // password change form must already be open.
    void changePassword(const QString& current, const QString& wanted, const QString& repeated) {
        type("Mevcut şifre", current);
        type("Yeni şifre", wanted);
        type("Yeni şifreyi tekrar yazın", repeated + '\n');
    }

    // The lock button serves as the sign that the centre is showing; isSignedIn() looks at the
    // session instead.
    bool isInCenter() { return hasButton("Kilitle"); }
    static bool isSignedIn() { return SessionContext::instance().currentUser().has_value(); }

    // Controls the time, so that the end of the lock can be compared as exact text.
    FakeClock clock;
};

TEST_F(SignInGateTest, FirstSetupLeadsIntoTheCentreAndTheLockBackToTheLogin) {
    showGate();
    screenshot("first-setup");
    // Each entry breaks one rule: " ab " has two characters without its blanks, the phone number
    // has nine digits, and the repeated password is empty. Name and e-mail are left blank, and the
    // line feed submits.
    type("Kullanıcı adı", " ab ");
    type("Müdür telefon numarası", "532 000 112");
    type("Şifre", "12345");
    type("Şifreyi tekrar yazın", "\n");
    screenshot("first-setup-refused");
    EXPECT_THAT(shownText(),
                AllOf(Holds("Bu alan zorunludur."), Holds("En az 3 karakter girin."),
                      Holds("Geçerli bir okul e-posta adresi girin."),
                      Holds("Geçerli bir telefon numarası girin."),
                      Holds("Şifre en az 8 karakter olmalıdır."), Holds("Şifreler aynı değil.")));
    // A refused setup must not leave an account behind.
    EXPECT_EQ(count("app_users"), 0);

    fillFirstSetup();
    type("Şifre", "1923");
    type("Şifreyi tekrar yazın", "1923");
    clickAndGoOn("Müdür Hesabını Oluştur");
    // The button is pressed twice in a row, and the audit trail must still hold just two records.
    click("Müdür Hesabını Oluştur");
    ASSERT_TRUE(isInCenter());
    EXPECT_EQ(auditTrail().size(), 2);
    // The address was typed with capitals and is stored in lower case.
    EXPECT_EQ(SchoolOrderProfileRepository::load().email, "okul@cinar.example");

    click("Kilitle");
    screenshot("login-locked");
    EXPECT_FALSE(isSignedIn());
    EXPECT_THAT(shownText(), Holds("Yönetim oturumu kilitlendi. Devam etmek için şifrenizi girin."));
    EXPECT_EQ(auditTrail().last(), "OTURUM_ELLE_KILITLENDI|YETKI|Kullanici=ayse; Rol=MUDUR; |ayse");
    // Typed without naming a field: after the lock the user name is already known and the password
    // field has the focus.
    typeKeys("1923\n");
    EXPECT_TRUE(isInCenter());
}

TEST_F(SignInGateTest, WithoutADirectorPasswordTheGateOpensUnlessADueChangeIsRefused) {
    showGate();
    fillFirstSetup();
    // The switch is on at first, so this click turns the director password off, and no password is
    // typed.
    click("Müdür şifresi devreye alınsın");
    click("Müdür Hesabını Oluştur");
    EXPECT_TRUE(isInCenter());
    click("Kilitle");
    EXPECT_TRUE(isInCenter());

    // With a change due, the lock no longer leads straight back. The change form appears, and
    // cancelling it must end at the login without a session.
    database().execute("UPDATE app_users SET must_change_password = 1");
    click("Kilitle");
    click("Vazgeç");
    EXPECT_TRUE(hasButton("Giriş Yap"));
    EXPECT_FALSE(isSignedIn());
}

TEST_F(SignInGateTest, FiveWrongPasswordsLockTheAccount) {
    addUser(AppRoles::director);
    showGate();
    screenshot("login");
    // Four wrong attempts count down from 4 to 1; the fifth, after the loop, locks the account.
    for (int left = 4; left > 0; --left) {
        typeKeys("yanlis\n");
        EXPECT_THAT(shownText(), Holds(QString("Geçici kilide %1 deneme kaldı.").arg(left)));
    }
    typeKeys("yanlis\n");
    // The right password is refused as well while the lock lasts.
    typeKeys(QString(accountPassword) + '\n');
    screenshot("login-refused");
    EXPECT_THAT(shownText(),
                Holds("Hesap geçici olarak kilitlendi. 09.03.2026 14:15 sonrasında tekrar deneyin."));

    click("Farklı kullanıcı yaz");
    typeKeys("kimse\nparola\n");
    // The line feed in the expected text means that nothing follows the sentence, such as a number
    // of attempts left for an unknown user.
    EXPECT_THAT(shownText(), Holds("Kullanıcı adı veya şifre hatalı.\n"));
    EXPECT_FALSE(isSignedIn());
}

TEST_F(SignInGateTest, AnUnreadableDatabaseStillShowsTheLoginForm) {
    // Renamed before the gate opens, so that its first look at the accounts already fails.
    database().execute("ALTER TABLE app_users RENAME TO lost_users");
    showGate();
    EXPECT_THAT(notice(), Holds("Giriş sistemi açılamadı: "));
    typeKeys("mudur\nparola\n");
    EXPECT_THAT(shownText(), Holds("Veritabanı işlemi tamamlanamadı. Ayrıntılar hata kaydına yazıldı."));
    EXPECT_THAT(errorLog(), Holds("SQLite: no such table: app_users"));
    // The typed password stays in the field after the failed attempt.
    EXPECT_EQ(field("Şifre")->value(), "parola");
}

TEST_F(SignInGateTest, WithoutAMailProgramTheRequestCodeIsStillShown) {
    const QByteArray programs = qgetenv("PATH");
    // PATH belongs to the whole process. The guard puts it back even if the test ends early, since
    // later tests start programs too.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", programs); });
    qputenv("PATH", path("no-programs").toUtf8());
    const SupportDesk support;
    addUser(AppRoles::director);
    showGate();

    click("Şifremi Unuttum");
    typeKeys("x\n");
    EXPECT_THAT(shownText(), Holds("Bu bilgiyle eşleşen aktif kullanıcı hesabı bulunamadı."));
    type("Kullanıcı adı, telefon veya e-posta", "\n");
    EXPECT_THAT(shownText(), Holds("WEQREQ1."));
    // The failed attempt to open the mail program gives no notice while the code is on screen; the
    // retry below does.
    EXPECT_EQ(notice(), "");
    click("E-postayı Tekrar Aç");
    EXPECT_THAT(notice(), Holds("E-posta uygulaması açılamadı."));
}

TEST_F(SignInGateTest, WithoutTheSupportsKeyNoResetRequestIsOffered) {
    addUser(AppRoles::director);
    showGate();
    EXPECT_THAT(shownText(), Holds("Destek ile şifre sıfırlama bu kurulumda ayarlanmamış."));
    click("Şifremi Unuttum");
    screenshot("forgot-password-without-key");
    EXPECT_THAT(shownText(), AllOf(Holds(supportResetUnavailableMessage), Not(Holds("Talep"))));
    EXPECT_FALSE(hasButton("Talep Kodu Oluştur ve E-postayı Aç"));
    click("Kapat");
    EXPECT_FALSE(hasDialog());
    EXPECT_EQ(count("password_reset_requests"), 0);
}

TEST_F(SignInGateTest, AFirstSetupThatCameTooLateLeavesTheDirectorPasswordOn) {
    showGate();
    fillFirstSetup();
    click("Müdür şifresi devreye alınsın");
    // The account appears while the setup form is open, so submitting it must be refused, and the
    // switched-off director password must not be stored either.
    addUser(AppRoles::director);
    click("Müdür Hesabını Oluştur");
    EXPECT_THAT(shownText(), Holds("İlk hesap oluşturuldu. Lütfen yeniden giriş yapın."));
    EXPECT_TRUE(UserRepository::isLocalDirectorPasswordEnabled());
}

TEST_F(SignInGateTest, ASignedCodeLeadsThroughTheForcedChangeToANewPassword) {
    const SupportDesk support;
    // Takes the place of the program that opens links, so the mail request is recorded and can be
    // compared with the copied code.
    const StandIn mail("xdg-open");
    addUser(AppRoles::director);
    database().execute("UPDATE app_users SET email = 'ayse@cinar.example', phone = '05320001122'");
    showGate();

    click("Şifremi Unuttum");
    screenshot("forgot-password");
    click("Talep Kodu Oluştur ve E-postayı Aç");
    EXPECT_FALSE(field("Kullanıcı adı, telefon veya e-posta")->isEnabled());
    click("Talep Kodunu Kopyala");
    const QString request = QGuiApplication::clipboard()->text();
    EXPECT_THAT(mail.waitForCalls().front().arguments.front(), Holds(request));
    // Has the prefix of an answer but no valid content.
    type("Ostrel Elektronik sıfırlama kodu", "WEQRES1.eksik");
    click("Kullanıcı Adı ve Şifreyi Sıfırla");
    screenshot("forgot-password-code");
    EXPECT_THAT(shownText(), Holds("Sıfırlama kodu biçimi geçersiz."));
    type("Ostrel Elektronik sıfırlama kodu", support.answer(request));
    click("Kullanıcı Adı ve Şifreyi Sıfırla");
    EXPECT_THAT(shownText(), AllOf(Holds(SupportDesk::newUsername), Holds("geçici şifre sıfırlandı")));

    typeKeys(QString(SupportDesk::temporaryPassword) + '\n');
    // Cancelling the forced change leaves nobody signed in. The login form keeps its entries, so
    // one click brings the change form back.
    click("Vazgeç");
    EXPECT_FALSE(isSignedIn());
    click("Giriş Yap");
    // Three errors at once: no current password, letters without a digit, and a repetition that
    // differs by its trailing blank, which is not trimmed.
    changePassword("", "yalnizharf", "yalnizharf ");
    screenshot("change-password");
    EXPECT_THAT(shownText(),
                AllOf(Holds("Bu alan zorunludur."), Holds("Şifre en az bir harf ve bir rakam içermelidir."),
                      Holds("Yeni şifreler aynı değil.")));
    // A single blank counts as an entry, so it is checked and found wrong instead of being
    // reported as missing.
    changePassword(" ", "Çiğdem2026", "Çiğdem2026");
    EXPECT_THAT(shownText(), Holds("Mevcut şifre doğru değil."));
    changePassword(SupportDesk::temporaryPassword, "Çiğdem2026", "Çiğdem2026");

    // Must hold before the next line, where value() throws without a signed-in user.
    ASSERT_TRUE(isInCenter());
    EXPECT_TRUE(UserRepository().canAdministerUsers(SessionContext::instance().currentUser().value()));
    EXPECT_TRUE(UserRepository().login(SupportDesk::newUsername, "Çiğdem2026"));
}

} // namespace
} // namespace merovia::test
