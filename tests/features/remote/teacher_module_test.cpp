/*
 * Runs the teacher's screen against a real server and database, from finding the server and
 * signing in to handling calls, messages, photos and notification hours. Tests change the database
 * or replace the server behind the screen's back, then wait for polling or the reconnect to bring
 * the result to the window. A hidden window stands for the program in the tray, and its becoming
 * visible again is the alert. Polling periods are set before the screen is shown.
 */
#include "client_test.h"
#include "core/security/password_service.h"
#include "features/calls/data/call_repository.h"
#include "features/messages/data/teacher_message_repository.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::Not;

class TeacherModule : public ClientTest {
protected:
    // The teacher is remembered before the screen opens, so the screen signs in by itself without
    // any typing.
    void signInAsTeacher() {
        ClientStore::rememberTeacher({"1000", "2468"});
        show<RemoteMobileScreen>(ClientMode::TeacherModule);
    }

    // Writes a plain 300 by 400 picture under the test's own path and returns where it is.
    QString photoFile(const QString& name) {
        QImage photo(300, 400, QImage::Format_RGB32);
        photo.fill(QColor(0xC9, 0x8F, 0x6B));
        photo.save(path(name));
        return path(name);
    }
};

TEST_F(TeacherModule, FindsTheServerAndCarriesACallFromAlertToHandOver) {
    periods().callPoll = 30ms;
    show<RemoteMobileScreen>(ClientMode::TeacherModule);
    // The address is there before anything has been typed: the screen found the server itself.
    EXPECT_EQ(field("Okul sunucu adresi")->value(), "192.168.77.10:8787");
    type("Öğretmen kodu", "1000");
    // The line break at the end submits the form. After the refusal only the PIN is typed again,
    // as the code stays in its field.
    type("4 haneli öğretmen PIN’i", "0000\n");
    EXPECT_THAT(shownText(), Holds("Öğretmen kodu veya PIN hatalı."));
    screenshot("teacher-sign-in");
    type("4 haneli öğretmen PIN’i", "2468\n");
    EXPECT_THAT(rows(), ElementsAre(Holds("Elif"), Holds("İsmail")));
    // The teacher sees the pupils but none of the office's actions.
    EXPECT_FALSE(hasButton("Öğrenci ekle") || hasButton("Aidat ve ödeme takibi"));

    // Nothing touches the window from here on, so only the arriving call can bring it back.
    window()->hide();
    addCall(ismail.id);
    ASSERT_TRUE(waitUntil([this] { return window()->isVisible(); }));
    EXPECT_EQ(notice(), "İsmail Işık • 3 / A çağrıldı.");
    clickRow("Onay bekliyor", "Onayla");
    EXPECT_EQ(notice(), "Çağrı onaylandı: öğrenci hazırlanıyor.");
    addCall(elif.id);
    ASSERT_TRUE(comesToShow("Onay bekliyor"));
    screenshot("teacher-calls");
    // Closing the call is the hand-over: the database then holds it as TESLIM_EDILDI and it leaves
    // the list.
    clickRow("Onaylandı, hazırlanıyor", "Kapat");
    EXPECT_EQ(count("calls WHERE status = 'TESLIM_EDILDI'"), 1);
    EXPECT_THAT(shownText(), Not(Holds("hazırlanıyor")));
}

TEST_F(TeacherModule, AlertsFromTheTrayAgainOnceTheRestartedServerTakesItBack) {
    periods().callPoll = 30ms;
    periods().reconnectWatchdog = 30ms;
    signInAsTeacher();
    window()->hide();
    // The new server knows nothing of the old session. The call is added afterwards, so it can
    // reach the window only once the screen has signed in again.
    server.reset();
    server.emplace();
    addCall(ismail.id);
    EXPECT_TRUE(waitUntil([this] { return window()->isVisible(); }));
    EXPECT_EQ(notice(), "İsmail Işık • 3 / A çağrıldı.");
}

TEST_F(TeacherModule, ComesOutOfTheTrayOnceWithTheRefusalWhenItsStoredPinNoLongerSignsIn) {
    periods().callPoll = 30ms;
    periods().reconnectWatchdog = 30ms;
    signInAsTeacher();
    ASSERT_TRUE(comesToShow("Elif"));
    window()->hide();

    // The office gives the teacher a new PIN, and the restarted server has forgotten the session.
    const TeacherPinRecord newPin = TeacherPinService::createRecord("1357");
    database().execute("UPDATE staff_members SET remote_pin_hash = ?, remote_pin_salt = ?",
                       {newPin.hash, newPin.salt});
    // Restarted after the PIN was changed, so the automatic sign-in with the stored 2468 is bound
    // to be refused.
    server.reset();
    server.emplace();
    ASSERT_TRUE(waitUntil([this] { return window()->isVisible(); }));
    EXPECT_THAT(shownText(), Holds("Öğretmen kodu veya PIN hatalı."));
    // The refused code stays for correction, while the PIN field is empty.
    EXPECT_EQ(field("Öğretmen kodu")->value(), "1000");
    EXPECT_EQ(field("4 haneli öğretmen PIN’i")->value(), "");
    screenshot("teacher-refused-from-tray");

    window()->hide();
    // Half a second covers some sixteen reconnect periods of 30 ms, so a window that came out on
    // every round would be caught here.
    EXPECT_FALSE(waitUntil([this] { return window()->isVisible(); }, 500ms)) << "only once";
    // One failed login in the database shows that the refused PIN was not sent again in the
    // background.
    EXPECT_EQ(database().integer("SELECT remote_failed_login_count FROM staff_members"), 1);
}

TEST_F(TeacherModule, AlertsOnlyWithinItsHours) {
    periods().callPoll = 30ms;
    clock.advance(7h + 25min); // 21.30, after the usual hours of 08.00 to 17.00
    signInAsTeacher();
    addCall(ismail.id);
    // The call is listed as usual outside the hours; only the notice is missing.
    ASSERT_TRUE(comesToShow("Onay bekliyor"));
    EXPECT_EQ(notice(), "");

    clock.advance(10h + 30min); // 08.00 the next morning
    // The first minute of the hours already counts. İsmail's call from the evening is not
    // announced late, so the notice names Elif.
    addCall(elif.id);
    ASSERT_TRUE(waitUntil([this] { return !notice().isEmpty(); }));
    EXPECT_THAT(notice(), Holds("Elif"));
}

TEST_F(TeacherModule, AlertsForTheFirstCallAfterARestoreThoughItsNumberWasSeenBefore) {
    periods().callPoll = 30ms;
    periods().reconnectWatchdog = 30ms;
    // Taken before any call exists, so the restored database numbers its calls from the start
    // again and İsmail's call gets the number Elif's had.
    const QString morningBackup = backUpNow();
    signInAsTeacher();
    addCall(elif.id);
    ASSERT_TRUE(waitUntil([this] { return notice() == "Elif Yılmaz • 3 / A çağrıldı."; }));
    window()->hide();

    // Gives the new call another time than the one seen under the same number.
    clock.advance(20min);
    restartOnBackup(morningBackup);
    addCall(ismail.id);
    EXPECT_TRUE(waitUntil([this] { return window()->isVisible(); }));
    EXPECT_EQ(notice(), "İsmail Işık • 3 / A çağrıldı.");
}

TEST_F(TeacherModule, ACallActionTellsARefusalFromALostConnection) {
    // With an hour between polls, the deleted call stays on the screen and can still be clicked.
    periods().callPoll = 1h;
    addCall(elif.id);
    signInAsTeacher();
    database().execute("DELETE FROM calls");
    // The server answers this click with a refusal, so its own reason is shown. The same click
    // without a server gives the connection message instead.
    clickRow("Onay bekliyor", "Onayla");
    EXPECT_EQ(notice(), "Bu çağrı öğretmenin sorumlu sınıfına ait değil.");
    server.reset();
    clickRow("Onay bekliyor", "Onayla");
    EXPECT_EQ(notice(), "Çağrı onaylanamadı. Bağlantıyı kontrol edin.");
}

TEST_F(TeacherModule, TheKeyboardStaysWithTheChosenCallWhenACallAboveItCloses) {
    periods().callPoll = 30ms;
    const Student mert = addStudent({.firstName = "Mert", .lastName = "Kaya", .classId = thirdA});
    // The ages of three, two and one minutes put Elif first, İsmail second and Mert third.
    const Id elifCall = addCall(elif.id, {.createdAt = Clock::now() - 3min});
    const Id ismailCall = addCall(ismail.id, {.createdAt = Clock::now() - 2min});
    const Id mertCall = addCall(mert.id, {.createdAt = Clock::now() - 1min});
    signInAsTeacher();
    ASSERT_TRUE(waitUntil([this] { return rows().filter("Onay bekliyor").size() == 3; }));
    clickRow("İsmail Işık");
    // Moves from the row to its action, which Return sets off further down.
    press(Qt::Key_Right);

    // The desk hands Elif over, and the call below İsmail's moves up to where his was.
    CallRepository().updateCallStatus(elifCall, "TESLIM_EDILDI");
    ASSERT_TRUE(waitUntil([this] { return rows().filter("Onay bekliyor").size() == 2; }));
    // İsmail has moved from second to first place. A focus tied to the position would now approve
    // Mert's call, so both statuses are checked below.
    press(Qt::Key_Return);
    EXPECT_EQ(notice(), "Çağrı onaylandı: öğrenci hazırlanıyor.");
    EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {ismailCall}), "HAZIRLANIYOR");
    EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {mertCall}), "EKRANDA_GOSTERILDI");
}

TEST_F(TeacherModule, WaitsOutAServerThatIsOffWithoutTouchingATypedAddress) {
    periods().callPoll = 30ms;
    periods().reconnectWatchdog = 200ms;
    signInAsTeacher();
    // Typed before the connection is lost and still in force after the last sign-in, where the
    // list shows İsmail alone.
    type("2 öğrenci içinde ara", "ışık");
    server.reset();
    ASSERT_TRUE(comesToShow("Kayıtlı öğretmen oturumu bağlantı gelince yeniden denenecek."));
    type("Okul sunucu adresi", "192.1");

    // Blocks the account while the server is off, so the automatic sign-in is refused as soon as
    // the server is back. Neither the loss nor the refusal may overwrite the half-typed address.
    database().execute("UPDATE staff_members SET is_active = 0");
    server.emplace();
    ASSERT_TRUE(comesToShow("Öğretmen kodu veya PIN hatalı."));
    EXPECT_EQ(field("Okul sunucu adresi")->value(), "192.1");

    database().execute("UPDATE staff_members SET is_active = 1");
    // Replaces the typed "192.1" with the address of the server that is found.
    click("Sunucuyu otomatik bul");
    type("4 haneli öğretmen PIN’i", "2468\n");
    EXPECT_THAT(rows(), ElementsAre(Holds("İsmail")));
}

TEST_F(TeacherModule, MessagesAreCountedUntilTheyAreRead) {
    TeacherMessageRepository().send(
        {"Veli toplantısı", "Perşembe 15.30’da konferans salonunda.", "ONEMLI", {teacher}}, {});
    const Id urgent = TeacherMessageRepository().send(
        {"Servis gecikiyor",
         "4 numaralı servis 20 dakika gecikecek; öğrencileri sınıfta bekletin.",
         "ACIL",
         {teacher}},
        {});
    for (const char* name : {"Ada", "Bora", "Defne", "Emir", "Göksu", "Ilgaz"})
        addCall(addStudent({.firstName = name, .classId = thirdA}).id);
    signInAsTeacher();
    EXPECT_THAT(shownText(), Holds("Merovia • Öğretmen"));
    EXPECT_THAT(shownText(), Not(Holds("Servis")));
    click("Yönetim mesajları");
    clickRow("Veli toplantısı", "Okudum");
    screenshot("teacher-messages");

    // Takes the message away from the teacher while it is still on the screen, so marking it as
    // read fails on the server and the notice gives the reason.
    database().execute("DELETE FROM teacher_message_recipients WHERE message_id = ?", {urgent});
    clickRow("Servis", "Okudum");
    EXPECT_EQ(notice(), "Mesaj güncellenemedi: Mesaj okundu olarak işaretlenemedi.");
    EXPECT_TRUE(comesToShow("Merovia Öğretmen"));
}

TEST_F(TeacherModule, PhotosAreFetchedOnlyForCardsInView) {
    // All forty pupils share one picture file, so a missing picture is due to the card's place and
    // not to its file.
    const QString photo = photoFile("foto.png");
    database().transaction([&] {
        for (int index = 0; index < 40; ++index)
            addStudent({.firstName = "Ada", .classId = thirdA, .photoPath = photo});
    });
    signInAsTeacher();
    const std::vector<ui::CardList*> lists = all<ui::CardList>();
    ASSERT_FALSE(lists.empty()) << "the teacher's lists did not open";
    // The pupils' list is the last one on the screen; the list of calls comes before it.
    const ui::CardList* list = lists.back();
    // Waiting for a card in view first shows that pictures are being fetched, which gives the
    // empty picture of row 20 its meaning.
    EXPECT_TRUE(waitUntil([&] { return !list->shownRow(4).picture.isNull(); }));
    screenshot("teacher-photos");
    EXPECT_TRUE(list->shownRow(20).picture.isNull());
}

TEST_F(TeacherModule, NotificationHoursMustEndAfterTheyBegin) {
    signInAsTeacher();
    click("Bildirim ayarları");
    click("08.00");
    // A start of 18.05 lies after the end of 17.00, so saving is blocked until the end is moved
    // too.
    choose("Saat", "18");
    choose("Dakika", "05");
    screenshot("notification-time");
    click("Tamam");
    EXPECT_THAT(shownText(), Holds("Bitiş saati başlangıç saatinden sonra olmalıdır."));
    EXPECT_FALSE(button("Kaydet")->isEnabled());
    screenshot("notification-settings");

    click("17.00");
    choose("Saat", "19");
    click("Tamam");
    // The sound has to be switched off first, because its button is disabled once notifications
    // are off. Its value is saved all the same.
    click("Ses");
    click("Bildirimleri aç");
    EXPECT_FALSE(button("Ses")->isEnabled());
    click("Kaydet");
    // Minutes since midnight: 18.05 is 18 * 60 + 5 = 1085 and 19.00 is 19 * 60 = 1140.
    const CallNotificationSettings saved = {
        .enabled = false, .startMinutes = 1085, .endMinutes = 1140, .sound = false};
    EXPECT_EQ(ClientStore::notificationSettings(), saved);
}

} // namespace
} // namespace merovia::test
