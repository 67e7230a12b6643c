/*
 * Drives the admin centre with clicks, keys and pointer moves, and reads the outcome from the
 * widgets, the audit trail, the error log and the database. The tests cover which sections a role
 * is offered, how a session ends (by the menu, a changed password or the inactivity lock) and what
 * failing jobs leave behind. Waiting is shortened through periods(); for the lock, a test opens
 * the centre first and shortens the minute afterwards.
 */
#include "app/admin_sections.h"
#include "core/runtime/periods.h"
#include "core/security/session_context.h"
#include "features/admin/presentation/sidebar_item.h"
#include "features/auth/data/user_repository.h"
#include "support/center_test.h"
#include "ui/file_dialogs.h"

#include <QSemaphore>
#include <QTest>

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

/// The sections that each right opens, all of them, also those whose screens the program may not have yet.
const QStringList schoolSections = {
    "Sınıflar",
    "Öğrenciler",
    "Öğrenci Devam Takibi",
    "Canlı Çağrı Takibi",
    "Güvenli Öğrenci Teslimi",
    "Kart Satış Merkezi",
    "Öğretmenler",
    "Görevliler",
};
const QStringList reportSections = {"Rapor ve Listeler"};
const QStringList financeSections = {"Ödeme Merkezi"};
const QStringList systemSections = {
    "Okul Bilgileri",
    "Öğretmen Mesajları",
    "IP Kamera",
    "Fotoğraf Saklama",
    "Sesli Anons",
    "Telefon ve Öğretmen Ağı",
    "Sunucu IP Ayarı",
    "İdare Uyarıları",
    "Bildirim Merkezi",
    "Güvenlik Denetimi",
    "Sistem Sağlığı ve Veri Kurtarma",
    "Terminal Donanım ve Giriş Testi",
};
const QStringList userSections = {"Kullanıcı ve Yetkiler", "Oturum ve Şifre Kurtarma"};

class AdminCenterTest : public CenterTest {
protected:
    /// Opens the centre with a limit of five minutes that has not begun to run.
    void showCenterWithShortLimit() {
        // Stored before the centre is shown, because showing it is when the setting is read.
        database().execute("UPDATE app_security_settings SET session_timeout_minutes = 5");
        showCenter();
    }

    /// From the next move of the pointer on, the limit passes in a moment.
    void walkAway() {
        // The five stored minutes now last 5 × 2 ms = 10 ms.
        periods().inactivityMinute = 2ms;
        // Two different points, so at least one is a real change of place wherever the pointer
        // stood.
        QTest::mouseMove(window(), {400, 300});
        QTest::mouseMove(window(), {410, 300});
    }

    bool isAtGate() { return hasButton("Giriş Yap"); }
};

TEST_F(AdminCenterTest, OneGroupIsExpandedAndASectionChosenAgainStaysAsItIs) {
    showCenter();
    screenshot("center-dashboard");
    click("Raporlar");
    EXPECT_TRUE(hasButton("Rapor ve Listeler"));

    openSection("Güvenlik Denetimi");
    screenshot("center-section");
    EXPECT_FALSE(hasButton("Rapor ve Listeler"));
    // A QPointer turns null once its widget is destroyed, so it tells a page that was kept from
    // one built anew.
    const QPointer<QWidget> audit = sections()->top();
    openSection("Güvenlik Denetimi");
    EXPECT_TRUE(audit);

    openSection("Oturum ve Şifre Kurtarma");
    const QPointer<QWidget> settings = sections()->top();
    openSection("Oturum ve Şifre Kurtarma");
    EXPECT_FALSE(audit);
    EXPECT_FALSE(settings);

    click("Sistem");
    EXPECT_FALSE(hasButton("Güvenlik Denetimi"));
}

TEST_F(AdminCenterTest, EachRoleIsOfferedItsSectionsAndAFounderTakesMoneyAndAccountsOver) {
    // Titles expected for a role before and after a founder account exists. For the director, the
    // finance and user sections are in the first list and gone from the second.
    struct Offer {
        const char* role;
        QStringList withoutFounder;
        QStringList withFounder;
    };
    const QStringList management = schoolSections + reportSections + systemSections;
    const Offer offers[] = {
        {AppRoles::generalDirector, management, management},
        {AppRoles::director, management + financeSections + userSections, management},
        {AppRoles::administrator, management + financeSections, management},
        {AppRoles::deputyDirector, schoolSections + reportSections, schoolSections + reportSections},
        {AppRoles::accountant, reportSections + financeSections, reportSections},
        {AppRoles::teacher, reportSections, reportSections},
        {AppRoles::callUnit, {}, {}},
        {AppRoles::supportStaff, {}, {}},
        {AppRoles::founder, {}, management + financeSections + userSections},
    };
    QStringList known;
    for (const AdminCard& card : adminSections())
        known << card.title;
    const auto offered = [this] {
        showCenter();
        QStringList titles;
        // Walks the widget tree instead of asking hasButton, which does not find the sections of a
        // collapsed group.
        for (const SidebarItem* item : ui::descendants<SidebarItem>(screens()->top())) {
            if (item->kind() == SidebarItem::Kind::Section)
                titles << item->text();
        }
        const bool saysNothing =
            shownText().contains("Bu kullanıcı rolü için yönetim yetkisi tanımlı değil.");
        EXPECT_EQ(saysNothing, titles.isEmpty());
        return titles;
    };
    const auto expected = [&known](QStringList titles) {
        titles.removeIf([&known](const QString& title) { return !known.contains(title); });
        return titles;
    };

    for (const Offer& offer : offers) {
        // Signing in as a founder would create the account whose absence this pass needs.
        if (QString(offer.role) == AppRoles::founder)
            continue;
        signIn(offer.role);
        EXPECT_THAT(offered(), UnorderedElementsAreArray(expected(offer.withoutFounder))) << offer.role;
    }
    addUser(AppRoles::founder, "kurucu.bey");
    for (const Offer& offer : offers) {
        // The accounts that signIn made in the first pass are used again. Their user names are the
        // roles in lower case, as MUDUR gives "mudur".
        SessionContext::instance().start(UserRepository()
                                             .login(QString(offer.role) == AppRoles::founder
                                                        ? "kurucu.bey"
                                                        : QString(offer.role).toLower(),
                                                    accountPassword)
                                             .value());
        EXPECT_THAT(offered(), UnorderedElementsAreArray(expected(offer.withFounder))) << offer.role;
    }
}

TEST_F(AdminCenterTest, TheDashboardReadsTheStoredRightsAnew) {
    showCenter();
    openSection("Kullanıcı ve Yetkiler");
    // Added straight to the database while the centre is open. A founder takes the user sections
    // from the director, so after the return to the dashboard the section can no longer be opened.
    addUser(AppRoles::founder);
    click("Ana Sayfa");
    EXPECT_THROW(openSection("Kullanıcı ve Yetkiler"), StateError);
}

TEST_F(AdminCenterTest, TheSessionMenuClosesTheSessionEvenWhenThatCannotBeRecorded) {
    showCenter();
    click("Oturum işlemleri");
    chooseFromMenu("Güvenli Çıkış");
    EXPECT_THAT(shownText(), Holds("Güvenli çıkış yapıldı."));
    EXPECT_THAT(auditTrail(), ElementsAre("OTURUM_KAPATILDI|YETKI|Kullanici=mudur; Rol=MUDUR; |mudur"));
    EXPECT_EQ(screens()->depth(), 1);

    // The password alone is typed, so the gate has to have the user name ready and the focus in
    // the password field.
    typeKeys(QString(accountPassword) + '\n');
    // With the table gone the lock cannot write its entry, yet the session must still end.
    database().execute("DROP TABLE audit_logs");
    click("Oturum işlemleri");
    chooseFromMenu("Oturumu Kilitle");
    EXPECT_TRUE(isAtGate());
    EXPECT_FALSE(SessionContext::instance().currentUser());
}

TEST_F(AdminCenterTest, AChangedPasswordEndsTheSessionAndACancelledChangeDoesNot) {
    showCenter();
    click("Şifre Değiştir");
    // A cancelled change leaves nothing in the trail: the two entries expected at the end both
    // come from the second attempt.
    click("Vazgeç");
    click("Şifre Değiştir");
    typeKeys(accountPassword);
    type("Yeni şifre", "Çiğdem2026");
    type("Yeni şifreyi tekrar yazın", "Çiğdem2026\n");

    EXPECT_THAT(shownText(), Holds("Şifreniz değiştirildi. Yeni şifrenizle tekrar giriş yapın."));
    EXPECT_THAT(auditTrail(),
                ElementsAre(Holds("SIFRE_DEGISTIRILDI"), Holds("OTURUM_SIFRE_DEGISIMI_SONRASI_KILITLENDI")));
}

TEST_F(AdminCenterTest, ThePointerRestartsTheInactivityLimitAndKeysDoNot) {
    signIn(AppRoles::callUnit);
    showCenterWithShortLimit();
    screenshot("center-without-rights");
    EXPECT_THAT(shownText(), Holds("Bu kullanıcı rolü için yönetim yetkisi tanımlı değil."));
    EXPECT_THAT(shownText(), Holds("Yetki: Çağrı Birimi • Otomatik kilit: 5 dk"));

    // The limit is measured anew only by a restart. Were a key one, the lock would never come.
    walkAway();
    // A limit restarted from here on would last 5 × 1 h = 5 hours, while the one already running
    // keeps its 10 ms.
    periods().inactivityMinute = 1h;
    press(Qt::Key_Shift);

    ASSERT_TRUE(waitUntil([this] { return isAtGate(); }));
    EXPECT_THAT(shownText(), Holds("Yönetim oturumu 5 dakika hareketsizlik nedeniyle kilitlendi."));
    // Gives a second lock time to show up in the trail, which must hold one entry.
    settle();
    EXPECT_THAT(auditTrail(), ElementsAre(Holds("OTURUM_OTOMATIK_KILITLENDI")));
}

TEST_F(AdminCenterTest, TheLockClosesWhateverWasOpenedAndDisownsASaveUnderWay) {
    showCenterWithShortLimit();
    openSection("Kullanıcı ve Yetkiler");
    auto* section = static_cast<ui::Page*>(sections()->top());
    section->open([] { return new ui::Page("Ayrıntı"); });
    section->open([] { return new ui::Page("Daha da ayrıntı"); });
    QWidget* page = sections()->top();
    // Form, question, file dialog, menu and notice are opened one on top of the other, so the lock
    // has a whole stack to clear and not just a page.
    auto* form = new ui::Dialog(page, "Form");
    form->open();
    ui::confirm(form, {.title = "Emin misiniz?", .confirmLabel = "Evet"}, {});
    ui::chooseFileToOpen(front(), {.title = "Dosya"}, {});
    ui::showMenu(front(), {}, {{"Sil", "delete", {}}});
    // The notice would stay for an hour of its own accord, so its early disappearance is the
    // lock's doing.
    ui::showNotice(front(), "Elif Kaya kaydedildi.", 1h);

    const auto release = std::make_shared<QSemaphore>();
    bool wasAnswered = false;
    // The task belongs to the form, which the lock destroys, so the finally step must not run even
    // though the work itself goes on.
    ui::Task(form).finally([&] { wasAnswered = true; }).run([release] {
        release->acquire();
        UserRepository().createUser({.username = "gecikmis",
                                     .displayName = "Kemal Er",
                                     .role = AppRoles::teacher,
                                     .password = "Parola123"});
    });
    walkAway();
    EXPECT_TRUE(waitUntil([this] { return isAtGate() && notice().isEmpty(); }));

    EXPECT_THAT(ui::descendants<ui::Dialog>(window()), IsEmpty());
    EXPECT_THAT(ui::descendants<ui::Page>(window()), ElementsAre(screens()->top()));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Even the same user's next session does not lend its rights to the old one's work.
    SessionContext::instance().start(UserRepository().login("mudur", accountPassword).value());
    // The work goes on from here, under the new session. The count of one account shows that
    // createUser stored nothing.
    release->release();
    settle();
    EXPECT_FALSE(wasAnswered);
    EXPECT_EQ(count("app_users"), 1);
    EXPECT_EQ(notice(), "");
}

TEST_F(AdminCenterTest, ALockDuringAPasswordChangeClosesTheSessionOnce) {
    showCenterWithShortLimit();
    click("Şifre Değiştir");
    typeKeys(accountPassword);
    type("Yeni şifre", "Çiğdem2026");
    type("Yeni şifreyi tekrar yazın", "Çiğdem2026");

    // The save waits for the database until the lock has come.
    database().readTransaction([this] {
        clickAndGoOn("Şifreyi Değiştir");
        walkAway();
        EXPECT_TRUE(waitUntil([this] { return !hasDialog() && !hasButton("Kilitle"); }));
    });
    settle();

    EXPECT_TRUE(isAtGate());
    // One entry shows that neither the password change nor a second closing was recorded.
    EXPECT_THAT(auditTrail(), ElementsAre(Holds("OTURUM_OTOMATIK_KILITLENDI")));
    // The old password still works, so the waiting save changed nothing.
    EXPECT_TRUE(UserRepository().login("mudur", accountPassword));
}

TEST_F(AdminCenterTest, FailuresOfItsOwnJobsAreLoggedAndLeaveItUsable) {
    FakeClock clock;
    const auto loggedChecks = [] { return errorLog().count("YONETIM_YANITSIZ_MESAJ_KONTROLU"); };
    database().execute("DROP TABLE app_security_settings");
    // Makes the check for unanswered messages fail, so that its log entries betray whether it ran.
    database().execute("ALTER TABLE teacher_messages RENAME TO lost_messages");
    signIn(AppRoles::deputyDirector);
    showCenter();
    EXPECT_THAT(errorLog(), Holds("YONETIM_OTURUM_AYARI"));
    EXPECT_THAT(shownText(), Holds("Otomatik kilit: 15 dk"));
    // The deputy director's centre does not run the check. The director's, opened below, logs it
    // once straight away.
    EXPECT_EQ(loggedChecks(), 0);

    periods().overdueCheck = 50ms;
    signIn(AppRoles::director);
    // Renamed after signIn, which still needs the table.
    database().execute("ALTER TABLE app_users RENAME TO lost_users");
    showCenter();
    EXPECT_THAT(errorLog(), Holds("KULLANICI_YONETIMI"));
    EXPECT_EQ(loggedChecks(), 1);
    // The check's period is down to 50 ms, but the second entry is awaited after the clock has
    // moved on by 300 s.
    clock.advance(300s);
    EXPECT_TRUE(waitUntil([&] { return loggedChecks() == 2; }));
    EXPECT_EQ(notice(), "");
}

} // namespace
} // namespace merovia::test
