/*
 * Tests messages to teachers from writing them to reminders and alerts, and also the alerts for
 * unanswered calls, which the same overdue check raises. Messages are mostly sent on the screen,
 * while teachers read them through the repository or the server's interface. Nothing becomes
 * overdue by itself: a test moves the fake clock and then runs processOverdueMessages, as
 * passMinutes does minute by minute.
 */
#include "features/messages/data/teacher_message_repository.h"
#include "support/center_test.h"
#include "support/school_data.h"
#include "support/server_test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

class TeacherMessages : public CenterTest {
protected:
    /// Lets time pass with the overdue check running every minute.
    void passMinutes(int minutes) {
        for (int minute = 0; minute < minutes; ++minute) {
            // The clock moves before the check, so ten minutes mean checks at minutes 1 to 10 and
            // none at the start.
            clock.advance(60s);
            repository.processOverdueMessages();
        }
    }

    static QString openAlerts() {
        return database()
            .text(
                "SELECT GROUP_CONCAT(title || '|' || details, '\n') FROM admin_alerts WHERE is_resolved = 0")
            .value_or("");
    }

    FakeClock clock;
    TeacherMessageRepository repository;
    // The order of these two members fixes the ids: the first teacher is 1 and the second is 2, as
    // the expected alert text says.
    Id selin = addTeacher();
    Id ugur = addTeacher({.firstName = "Uğur", .lastName = "Çelik", .pin = std::nullopt});
};

TEST_F(TeacherMessages, ARefusedMessageKeepsItsTextAndASentOneCanBeWithdrawn) {
    openSection("Öğretmen Mesajları");
    click("Mesaj gönder");
    EXPECT_FALSE(button("Gönder")->isEnabled());
    type("Mesaj", "Yarın 15.30’da öğretmenler kurulu toplantısı yapılacaktır.");
    choose("Önem", "Acil");
    // There are only two teachers, so choosing each one must also tick the button for all.
    click("Selin Aydın");
    click("Uğur Çelik");
    EXPECT_TRUE(button("Tüm öğretmenler")->isChecked());
    click("Gönder");
    EXPECT_EQ(field("Başlık")->error(), "Başlık, mesaj, önem ve en az bir öğretmen gereklidir.");
    EXPECT_EQ(field("Mesaj")->error(), "");
    EXPECT_EQ(count("teacher_messages"), 0);
    screenshot("message-compose");

    // The newline sends the message from the title field, and the spaces around the title are
    // dropped.
    type("Başlık", " Kurul toplantısı \n");
    EXPECT_THAT(
        rows(),
        ElementsAre(
            "Kurul toplantısı\nAcil\nOkundu: 0 / 2 • AKTIF\nYarın 15.30’da öğretmenler kurulu toplantısı yapılacaktır."));
    EXPECT_EQ(count("teacher_messages WHERE sender_user_id = 1"), 1);
    screenshot("messages");

    clickRow("Kurul toplantısı", "Geri çek");
    EXPECT_THAT(rows(), ElementsAre(Holds("GERI_CEKILDI")));
    EXPECT_EQ(repository.messagesOf(selin).size(), 0);
    // An active message would have had several reminders after 20 minutes; a withdrawn one gets
    // none.
    passMinutes(20);
    EXPECT_EQ(count("teacher_message_recipients WHERE reminder_count = 0"), 2);
}

TEST_F(TeacherMessages, WithoutAnActiveTeacherNothingCanBeSent) {
    database().execute("UPDATE staff_members SET is_active = 0");
    openSection("Öğretmen Mesajları");
    click("Mesaj gönder");
    // With nobody to choose, "all" must not appear ticked, or the message would seem to have
    // recipients.
    click("Tüm öğretmenler");
    EXPECT_FALSE(button("Tüm öğretmenler")->isChecked());
    EXPECT_FALSE(button("Gönder")->isEnabled());
    EXPECT_THAT(shownText(), Holds("Mesaj gönderilecek etkin öğretmen bulunmuyor."));
}

TEST_F(TeacherMessages, AnUnknownTeacherLeavesNoHalfSentMessage) {
    // The first recipient is valid and the second unknown, so the failure may come after rows were
    // written. The count of 0 shows that they are rolled back.
    EXPECT_THROW(repository.send({"Konu", "Metin", "NORMAL", {selin, 999}}, std::nullopt), DatabaseError);
    // The importance must match exactly; small letters are refused.
    EXPECT_THROW(repository.send({"Konu", "Metin", "acil", {selin}}, std::nullopt), ArgumentError);
    EXPECT_EQ(count("teacher_messages"), 0);
}

TEST_F(TeacherMessages, AMessageReachesTheTeachersIsRemindedAndRaisesOneAlertIfLeftUnread) {
    const RunningServer server;
    const Caller selinsPhone = Caller::ofTeacher(selin);
    openSection("Öğretmen Mesajları");
    click("Mesaj gönder");
    click("Tüm öğretmenler");
    type("Mesaj", "Bahçe nöbeti değişti.");
    type("Başlık", "Nöbet\n");

    // Sent at 14:05, the message is reminded every five minutes, so at 14:15 the count is 2. The
    // first teacher reads it at that moment.
    passMinutes(10);
    const Json received = selinsPhone.get("/api/messages").json().at("messages").at(0);
    EXPECT_EQ(received.at("subject"), "Nöbet");
    EXPECT_EQ(received.at("reminder_count"), 2);
    EXPECT_EQ(selinsPhone.post("/api/messages/1/read").outcome(), "200");

    // It is now 14:19, one minute before the alert is due. The next seven minutes pass 14:20, when
    // it is raised, and 14:25, when the second teacher gets the fourth reminder.
    passMinutes(4);
    EXPECT_EQ(openAlerts(), "");
    passMinutes(7);
    // A single line shows that the teacher who read the message causes no alert and that later
    // checks do not repeat the other one.
    EXPECT_EQ(openAlerts(), "Uğur Çelik mesajı okumadı|Mesaj=1;Ogretmen=2");

    click("Yenile");
    clickRow("Okundu: 1 / 2");
    screenshot("message-status");
    EXPECT_THAT(rows(), ElementsAre("Uğur Çelik\nOkumadı • Hatırlatma: 4",
                                    "Selin Aydın\nOkudu: 2026-03-09T14:15:00.000"));
    click("Kapat");

    openSection("İdare Uyarıları");
    EXPECT_THAT(rows(), ElementsAre("Uğur Çelik mesajı okumadı\nYANITSIZ_MESAJ • 09.03.2026 14:20\n"
                                    "Mesaj=1;Ogretmen=2"));
}

TEST_F(TeacherMessages, ACallLeftOnScreenRaisesItsAlertAgainOnceResolved) {
    addCall(addStudent().id);
    // This call is already being prepared, so it must raise no alert however long it waits.
    addCall(addStudent().id, {.status = "HAZIRLANIYOR"});
    passMinutes(4);
    EXPECT_EQ(openAlerts(), "");
    passMinutes(3);
    EXPECT_EQ(openAlerts(), "Elif Yılmaz çağrısına öğretmen yanıt vermedi|Cagri=1");
    // While an alert is open, further checks add none. Once it is resolved and the call still
    // waits, the next check raises a new one.
    database().execute("UPDATE admin_alerts SET is_resolved = 1");
    EXPECT_EQ(repository.processOverdueMessages(), 1);
    EXPECT_EQ(count("admin_alerts"), 2);
}

} // namespace
} // namespace merovia::test
