/*
 * Runs the teacher panel and the portal in a real browser against the running server, and compares
 * what the page shows, sounds and requests with what the database holds. A test acts at the desk
 * through the repositories, lets the page poll with phone.wait, then reads the result. Two clocks
 * move separately: clock.advance shifts the program's time, phone.wait the page's. The lists of
 * requests, dialogs and tones are emptied by reading them, so a bare read marks the point from
 * which the next one counts.
 */
#include "browser/browser.h"
#include "features/calls/data/call_repository.h"
#include "features/messages/data/teacher_message_repository.h"
#include "features/server/services/remote_access_server.h"
#include "support/school_data.h"
#include "support/server_test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The page's polling interval; the first test finds no request 1 ms before it is over.
constexpr auto poll = 15s;
// Taken as HTML, this would fail to load an image and run the script.
constexpr const char* markup = "<img src=x onerror=alert(1)>";
const std::vector<int> urgentSound = {1046, 1046, 1046};
const std::vector<int> ordinarySound = {880, 880};

// Members are built in the order written and destroyed in reverse: the class needs the teacher's
// id, the pupils need the class, and phone, declared last, goes first, while the rest of the
// fixture still stands.
class WebPages : public ServerTest {
protected:
    void signInAsTeacher(const QString& code = "1000", const QString& pin = "2468") {
        phone.type("Öğretmen kodu", code);
        phone.type("4 haneli PIN", pin);
        phone.tap("Giriş yap");
    }

    void openTeacherPanel() {
        phone.open("/ogretmen");
        signInAsTeacher();
    }

    // Opens the call in the repository, past the web interface, so the page learns of it at its
    // next poll.
    static Id callAtDesk(const Student& pupil) {
        return CallRepository().openCall(
            {.studentId = pupil.id, .cardUid = "04A1B2C3", .sourceDevice = "WINDOWS_ANA"});
    }

    static QString statusOf(Id callId) {
        return database().text("SELECT status FROM calls WHERE id = ?", {callId}).value();
    }

    Id sendMessage(const QString& subject, const QString& body, const QString& priority) const {
        return TeacherMessageRepository().send({subject, body, priority, {teacher}}, std::nullopt);
    }

    FakeClock clock;
    const Id teacher = addTeacher({.loginCode = "1000"});
    const Id ownClass = addClass({.teacherId = teacher});
    const Student elif = addStudent({.classId = ownClass, .photoPath = ":/assets/branding/merovia_logo.png"});
    const Student mert = addStudent({.firstName = "Mert Can", .lastName = "IŞIK", .classId = ownClass});
    const Student ada =
        addStudent({.firstName = "Ada Nur", .lastName = "Küçükkaraoğlu", .classId = ownClass});
    // Has neither a class nor a guardian, so the teacher must not see this pupil and the portal
    // prints "Sınıf yok" and "-".
    const Student otherClassPupil =
        addStudent({.firstName = "Deniz", .lastName = "Arslan", .guardianName = std::nullopt});
    Browser phone;
};

TEST_F(WebPages, ACallAtTheDeskIsHeardAcknowledgedAndClosedOnThePhone) {
    openTeacherPanel();
    EXPECT_EQ(phone.text("#user-bar"), "Selin Aydın — Öğretmen Çıkış");
    EXPECT_EQ(phone.text("#call"), "");
    phone.screenshot("phone-quiet");

    const Id call = callAtDesk(elif);
    // This pupil is not in the teacher's class: the later call must neither show nor replace
    // Elif's.
    callAtDesk(otherClassPupil);
    phone.requests();
    phone.wait(poll - 1ms);
    EXPECT_THAT(phone.requests(), IsEmpty());
    phone.wait(1ms);
    EXPECT_EQ(phone.text("#call"), "Son Çağrı Elif Yılmaz 3 / A Onayla");
    EXPECT_EQ(phone.tones(), urgentSound);
    phone.screenshot("phone-call");

    phone.requests();
    phone.wait(poll);
    EXPECT_THAT(phone.tones(), IsEmpty());
    // The page has seen call 1 and asks for later ones. The order in which the requests go out is
    // left open.
    EXPECT_THAT(phone.requests(),
                testing::UnorderedElementsAre("GET /api/calls?after_id=1", "POST /api/session/refresh",
                                              "GET /api/calls?after_id=0&active=1", "GET /api/messages"));

    // The second tap falls where Kapat may already have replaced Onayla. Were it taken, the status
    // would be delivered, not preparing.
    phone.doubleTap("Onayla");
    EXPECT_EQ(statusOf(call), CallStatus::preparing);
    EXPECT_EQ(phone.text("#call"), "Son Çağrı Elif Yılmaz 3 / A Onaylandı, öğrenci hazırlanıyor. Kapat");
    phone.tap("Kapat");
    EXPECT_EQ(statusOf(call), CallStatus::delivered);
    EXPECT_EQ(phone.text("#call"), "");
}

TEST_F(WebPages, NoCallIsLostBehindALaterOne) {
    openTeacherPanel();
    const Id first = callAtDesk(elif);
    const Id second = callAtDesk(mert);
    callAtDesk(ada);
    // One poll brings all three calls. The latest is shown, and closing it uncovers the one
    // before: Ada, Mert, then Elif.
    phone.wait(poll);
    phone.tap("Onayla");
    EXPECT_THAT(phone.text("#call"), Holds("Ada Nur Küçükkaraoğlu"));
    phone.screenshot("phone-preparing");

    phone.tap("Kapat");
    EXPECT_EQ(phone.text("#call"), "Son Çağrı Mert Can IŞIK 3 / A Onayla");

    CallRepository().updateCallStatus(second, CallStatus::cancelled);
    phone.wait(poll);
    EXPECT_THAT(phone.text("#call"), Holds("Elif Yılmaz"));
    phone.open("/ogretmen/");
    EXPECT_THAT(phone.text("#call"), Holds("Elif Yılmaz"));

    // No poll runs between the cancellation and the tap, so the page still offers Onayla; the
    // server refuses the change, and the page shows the reason and drops the call.
    CallRepository().updateCallStatus(first, CallStatus::cancelled);
    phone.tap("Onayla");
    EXPECT_THAT(phone.dialogs(), ElementsAre(Holds("durumuna geçilemez.")));
    EXPECT_EQ(phone.text("#call"), "");
}

TEST_F(WebPages, ATeacherFindsAndCallsAnOwnPupil) {
    openTeacherPanel();
    EXPECT_EQ(phone.text("#pupil-count"), "3 öğrenci");
    // decode() rejects when the picture cannot be loaded or read, so this checks the photo itself
    // as well as the count: Elif alone has one.
    EXPECT_EQ(
        phone.evaluate("document.querySelector('.avatar img').decode().then(() => document.images.length)"),
        1);
    // Finding IŞIK takes Turkish case rules, in which ı is the small form of I.
    phone.type("Öğrenci ara", "ış");
    EXPECT_EQ(phone.text("#pupils"), "Mert Can IŞIK 102 • 3 / A Çağır");

    phone.answerQuestionsWith(false);
    phone.tap("Çağır");
    EXPECT_THAT(phone.dialogs(), ElementsAre("Mert Can IŞIK çağrı ekranına gönderilsin mi?"));
    EXPECT_EQ(count("calls"), 0);

    phone.answerQuestionsWith(true);
    phone.tap("Çağır");
    EXPECT_TRUE(CallRepository().findActiveCall(mert.id));
    EXPECT_THAT(phone.text("#pupils"), Holds("Gönderildi"));
    phone.wait(2500ms);
    phone.tap("Çağır");
    // The confirmation question comes first in the list, so the refusal is its last entry.
    EXPECT_EQ(phone.dialogs().back(), "Öğrenci için zaten aktif çağrı var.");
}

TEST_F(WebPages, MessagesSoundWhenNewOrRemindedUntilTheyAreRead) {
    openTeacherPanel();
    EXPECT_THAT(phone.text(), Holds("Yönetim Mesajları Mesaj yok."));
    sendMessage("Veli toplantısı", "Cuma günü saat 15.30’da konferans salonunda.", "ONEMLI");
    phone.wait(poll);
    EXPECT_EQ(phone.tones(), ordinarySound);
    phone.wait(poll);
    EXPECT_THAT(phone.tones(), IsEmpty());

    // The reminder is triggered by hand once 301 seconds have passed, and the message sounds again
    // although it is not new.
    clock.advance(301s);
    TeacherMessageRepository().processOverdueMessages();
    phone.wait(poll);
    EXPECT_EQ(phone.tones(), ordinarySound);

    phone.tap("Okudum");
    EXPECT_EQ(count("teacher_message_recipients WHERE read_at IS NOT NULL"), 1);
    sendMessage("Servis gecikecek", "Öğrenciler sınıfta beklesin.", "ACIL");
    phone.wait(poll);
    EXPECT_EQ(phone.tones(), urgentSound);
    EXPECT_THAT(phone.text(),
                Holds("(1 okunmadı) ACİL • Servis gecikecek Öğrenciler sınıfta beklesin. Okudum "
                      "ÖNEMLİ • Veli toplantısı Cuma günü saat 15.30’da konferans salonunda. ✓"));
    phone.screenshot("phone-messages");
}

TEST_F(WebPages, AWholeClassWithPhotosAndLongNamesFitsThePhone) {
    const char* const names[][2] = {{"Zeynep", "Kaya"},
                                    {"Yusuf", "Demir"},
                                    {"Ecrin", "Çelik"},
                                    {"Ali Kerem", "Arslan"},
                                    {"Göktuğ", "Polat"},
                                    {"İpek", "Erdoğan"},
                                    {"Muhammed Emir", "Karaoğlu"},
                                    {"Belinay", "Ünal"}};
    const QColor shirts[] = {QColor(0xC6, 0x28, 0x28), QColor(0x15, 0x65, 0xC0), QColor(0x2E, 0x7D, 0x32)};
    std::vector<Student> pupils;
    for (int index = 0; index < 8; ++index) {
        const QString photo = drawPortrait(path(QString("pupil-%1.jpg").arg(index)), shirts[index % 3]);
        pupils.push_back(addStudent({.firstName = names[index][0],
                                     .lastName = names[index][1],
                                     .classId = ownClass,
                                     .photoPath = photo}));
    }
    sendMessage("Veli toplantısı", "Cuma günü saat 15.30’da konferans salonunda.", "ONEMLI");
    openTeacherPanel();
    // Index 6 is Muhammed Emir Karaoğlu, the longest name, which puts the most strain on the width
    // that screenshot checks.
    callAtDesk(pupils[6]);
    phone.wait(poll);
    EXPECT_THAT(phone.text("#call"), Holds("Muhammed Emir Karaoğlu"));
    phone.screenshot("phone-class");
}

TEST_F(WebPages, ThePhoneKeepsASessionUntilItEnds) {
    phone.open("/ogretmen");
    signInAsTeacher("123");
    EXPECT_EQ(phone.text("#login-error"), "Kod ve PIN tam 4 rakam olmalıdır.");
    EXPECT_THAT(phone.requests(), IsEmpty());
    signInAsTeacher("1000", "0000");
    EXPECT_EQ(phone.text("#login-error"), "Öğretmen kodu veya PIN hatalı.");
    phone.screenshot("phone-login");

    signInAsTeacher();
    // One second past half an hour, the session has expired. The page still fills in the code,
    // which leaves the PIN to ask for.
    clock.advance(1801s);
    phone.open("/ogretmen");
    EXPECT_EQ(phone.text("#login-error"), "Oturum süresi doldu. PIN’inizi yeniden girin.");
    EXPECT_EQ(phone.evaluate("document.getElementById('code').value"), "1000");

    signInAsTeacher();
    // While the server is down the page keeps its list; stopping it also ends the sessions, which
    // the page learns at the first poll after the restart.
    RemoteAccessServer::instance().stop();
    phone.wait(poll);
    EXPECT_THAT(phone.text(), Holds("Elif Yılmaz"));
    RemoteAccessServer::instance().start();
    phone.wait(poll);
    EXPECT_EQ(phone.text("#login-error"), "Oturum süresi doldu.");
    // With the old requests read away, a whole interval must pass without a new one: a signed-out
    // page does not poll.
    phone.requests();
    phone.wait(poll);
    EXPECT_THAT(phone.requests(), IsEmpty());

    signInAsTeacher();
    // A copy of the token shows that signing out ends the session on the server too, not just on
    // the phone.
    const Caller stolen = {textOf(phone.evaluate("localStorage.zq_teacher_token"))};
    EXPECT_EQ(stolen.get("/api/me").status, 200);
    phone.tap("Çıkış");
    EXPECT_EQ(stolen.get("/api/me").status, 401);
    EXPECT_EQ(phone.evaluate("({...localStorage})"), Json({{"zq_teacher_code", "1000"}}));
    // textContent also holds hidden elements, which Browser::text leaves out, so the names must be
    // gone and not merely out of sight.
    EXPECT_THAT(textOf(phone.evaluate("document.body.textContent")), Not(Holds("Elif")));
}

TEST_F(WebPages, ThePhoneSaysSinceWhenItCannotReachTheCallComputer) {
    const QString unreachable =
        "Çağrı bilgisayarına ulaşılamıyor Son bağlantı: %1. O saatten beri yapılan çağrılar burada görünmüyor. "
        "Telefonun okulun kablosuz ağına bağlı olduğunu denetleyin; sayfa yeniden denemeyi sürdürüyor.";
    openTeacherPanel();
    callAtDesk(elif);
    phone.wait(poll);
    phone.tones();

    // The phone leaves the school's Wi-Fi: a poll waits 10 s for its answer.
    phone.holdAnswers(true);
    // The page's clock started at 14:00:00 and the last answered poll was at 14:00:15. The notice
    // is still absent at 14:00:45 and there at 14:01:00, naming the minute of the last contact and
    // not the current one.
    phone.wait(poll);
    phone.wait(poll);
    EXPECT_EQ(phone.text("#unreachable"), "");
    phone.wait(poll);
    EXPECT_EQ(phone.text("#unreachable"), unreachable.arg("14:00"));
    phone.screenshot("phone-unreachable");
    phone.resize(1280, 720);
    phone.screenshot("desktop-unreachable");
    // Made while the phone is cut off, this call must still show and sound once answers come
    // through.
    callAtDesk(mert);
    phone.holdAnswers(false);
    phone.wait(poll);
    EXPECT_EQ(phone.text("#unreachable"), "");
    EXPECT_EQ(phone.text("#call"), "Son Çağrı Mert Can IŞIK 3 / A Onayla");
    EXPECT_EQ(phone.tones(), urgentSound);

    // The call computer is switched off, and on again without the sessions it had.
    RemoteAccessServer::instance().stop();
    phone.wait(poll);
    phone.wait(poll);
    EXPECT_EQ(phone.text("#unreachable"), unreachable.arg("14:01"));
    RemoteAccessServer::instance().start();
    phone.wait(poll);
    EXPECT_EQ(phone.text("#login-error"), "Oturum süresi doldu.");
    EXPECT_EQ(phone.text("#unreachable"), "");
}

TEST_F(WebPages, AfterARestoreThePhoneSignsInAgainAndHearsTheNextCall) {
    const QString morningBackup = backUpNow();
    openTeacherPanel();
    callAtDesk(elif);
    phone.wait(poll);
    EXPECT_EQ(phone.tones(), urgentSound);

    // Twenty minutes are short of the half hour after which a session has ended, so the new
    // sign-in is due to the restart.
    clock.advance(20min);
    restartOnBackup(morningBackup);
    phone.wait(poll);
    EXPECT_EQ(phone.text("#login-error"), "Oturum süresi doldu.");
    signInAsTeacher();
    EXPECT_EQ(phone.text("#call"), "");
    // The restored database can give this call a number that the page has already seen; a page
    // that went on counting from there would stay silent.
    callAtDesk(mert);
    phone.wait(poll);
    EXPECT_EQ(phone.text("#call"), "Son Çağrı Mert Can IŞIK 3 / A Onayla");
    EXPECT_EQ(phone.tones(), urgentSound);
}

TEST_F(WebPages, WhatPeopleWroteIsShownAsText) {
    callAtDesk(addStudent({.firstName = markup, .lastName = QString(60, 'W'), .classId = ownClass}));
    sendMessage(markup, markup, "NORMAL");
    openTeacherPanel();

    // Twice for the pupil, in the call and in the list, and twice for the message, as subject and
    // body.
    EXPECT_EQ(phone.text().count(markup), 4);
    EXPECT_EQ(phone.evaluate("document.querySelectorAll('img[src=x]').length"), 0);
    phone.screenshot("phone-markup");
}

TEST_F(WebPages, ThePortalListsTheSchoolForAManager) {
    // Joins the four pupils of the fixture, hence five below; the markup counts twice, as first
    // name and as guardian.
    addStudent({.firstName = markup, .guardianName = markup});
    const AppUser director = addUser(AppRoles::director);
    phone.open("/");
    phone.type("Kullanıcı adı", director.username);
    phone.type("Şifre", "yanlış");
    phone.tap("Giriş yap");
    EXPECT_EQ(phone.text("#login-error"), "Kullanıcı adı veya şifre hatalı.");
    phone.screenshot("portal-login");

    phone.type("Şifre", accountPassword);
    phone.tap("Giriş yap");
    EXPECT_THAT(phone.text(), Holds("Ayşe Yıldırım — Okul Müdürü Çıkış Öğrenciler 5 öğrenci"));
    EXPECT_EQ(phone.text().count(markup), 2);
    phone.screenshot("portal-phone");
    phone.resize(1280, 720);
    phone.screenshot("portal-desktop");
    phone.type("Öğrenci ara", "DENİZ");
    EXPECT_EQ(phone.text("#pupils"), "Deniz Arslan 104 • Sınıf yok • Veli: - +905320000000");

    phone.tap("Çıkış");
    EXPECT_EQ(phone.requests().back(), "POST /api/logout");
    EXPECT_EQ(phone.text("main"), "Giriş Kullanıcı adı Şifre Giriş yap");
    // Both lengths are at least zero, so a sum of zero proves each of them empty.
    EXPECT_EQ(phone.evaluate("localStorage.length + document.getElementById('password').value.length"), 0);
}

} // namespace
} // namespace merovia::test
