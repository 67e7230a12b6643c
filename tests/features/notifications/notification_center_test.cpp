/*
 * Works the notification centre by its visible labels and checks the rows, the notices, the table
 * notification_outbox and the audit trail. Rows come from the screen's own test buttons or from
 * enqueue(), which goes past the screen. The fixture signs in before each test. A test that needs
 * rows at the start queues them before open().
 */
#include "features/notifications/data/notification_outbox.h"
#include "features/notifications/data/notification_repository.h"
#include "features/notifications/presentation/notification_center_screen.h"
#include "support/center_test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

class NotificationCenter : public CenterTest {
protected:
    NotificationCenter() { signIn(); }

    void open() { openSection("Bildirim Merkezi"); }

    // Leaving out subject and recipient is the usual case: the row is then titled with the event
    // type and says that no recipient is set.
    static void enqueue(const Json& payload, const OptionalText& subject = {},
                        const OptionalText& recipient = {}) {
        NotificationOutbox::enqueue(database(), {.eventType = "YENI_OGRENCI_KART_TALEBI",
                                                 .entityType = "CARD_ORDER",
                                                 .recipient = recipient,
                                                 .subject = subject,
                                                 .payload = payload,
                                                 .createdAt = Clock::now()});
    }

    // As a member it is in place before the constructor body signs in.
    FakeClock clock;
};

TEST_F(NotificationCenter, ATestItemGoesToTheStoredRecipientNotTheTypedOne) {
    open();
    EXPECT_THAT(shownText(), Holds("0 bekliyor\n0 başarısız\n0 gönderildi\n0 iptal"));
    EXPECT_THAT(shownText(), Holds("Kuyrukta kayıt bulunmuyor."));
    EXPECT_FALSE(button("E-posta bildirimi")->isChecked());
    // The address is typed but not saved, so the test item is refused.
    type("Alıcı e-posta adresi", " ofis@cinar.example ");
    click("E-posta Test Kuyruğu");
    EXPECT_EQ(notice(), "Test kaydı oluşturulamadı:\nÖnce alıcı e-posta adresini kaydedin.");

    click("WhatsApp bildirimi");
    // One invalid field stops the whole save: the valid e-mail address typed above is not stored
    // either.
    type("WhatsApp alıcı numarası", "12");
    click("Ayarları Kaydet");
    EXPECT_THAT(notice(), Holds("Ayarlar kaydedilemedi:\n"));
    EXPECT_NE(field("WhatsApp alıcı numarası")->error(), "");
    EXPECT_EQ(NotificationRepository().getSettings().emailRecipient, "");

    // Stored as +905320000000: the spaces go and +90 takes the place of the leading 0.
    type("WhatsApp alıcı numarası", "0532 000 00 00");
    click("Ayarları Kaydet");
    click("E-posta Test Kuyruğu");
    click("WhatsApp Test Kuyruğu");
    EXPECT_THAT(
        rows(),
        ElementsAre(
            Holds("WHATSAPP • BEKLIYOR • +905320000000"),
            "Merovia test bildirimi\nEMAIL • BEKLIYOR • ofis@cinar.example\nmessage: Bildirim kuyruğu başarıyla çalışıyor. • created_at: 2026-03-09T14:05:00.000"));
    // Only the successful save is audited, not the refused one or the two test items.
    EXPECT_THAT(auditTrail(),
                ElementsAre("BILDIRIM_AYARLARI_GUNCELLENDI|BILDIRIM|Eposta=false; WhatsApp=true|mudur"));
}

TEST_F(NotificationCenter, ItemsAreCancelledFilteredAndQueuedAgain) {
    // A blank subject and an empty recipient count as none, and a payload that is not an object is
    // shown as its JSON text.
    enqueue({1, 2}, " ", "");
    // Four fields go in and the row shows the first three, a null among them; class is left out.
    enqueue({{"student_id", 7}, {"student_name", "Elif Yılmaz"}, {"school_no", nullptr}, {"class", "3 / A"}});
    database().execute("UPDATE notification_outbox SET status = 'BASARISIZ', attempts = 3, last_error = 'x'");
    open();
    screenshot("notifications");
    EXPECT_THAT(
        rows(),
        ElementsAre(
            "YENI_OGRENCI_KART_TALEBI\nEMAIL_WHATSAPP • BASARISIZ • Alıcı henüz ayarlanmadı\nstudent_id: 7 • student_name: Elif Yılmaz • school_no: null",
            "YENI_OGRENCI_KART_TALEBI\nEMAIL_WHATSAPP • BASARISIZ • Alıcı henüz ayarlanmadı\n[1,2]"));

    clickRow("Elif", "İptal et");
    choose("Kuyruk durumu", "İptal");
    EXPECT_THAT(rows(), ElementsAre(Holds("Elif")));
    // The counters cover the whole queue even while the list is filtered to cancelled items.
    EXPECT_THAT(shownText(), Holds("0 bekliyor\n1 başarısız\n0 gönderildi\n1 iptal"));
    clickRow("Elif", "Yeniden sıraya al");
    // Queuing again must also clear the attempts and the error set above. The other row is still
    // BASARISIZ, so the count is 1.
    EXPECT_EQ(count("notification_outbox WHERE status = 'BEKLIYOR' AND attempts = 0 AND last_error IS NULL"),
              1);
    EXPECT_EQ(auditTrail().last(), "BILDIRIM_YENIDEN_SIRAYA_ALINDI|BILDIRIM|Bildirim=2|mudur");

    choose("Kuyruk durumu", "Tümü");
    // The list still shows the deleted row, so the cancellation meets an id that is gone.
    database().execute("DELETE FROM notification_outbox");
    clickRow("Elif", "İptal et");
    EXPECT_EQ(notice(), "Bildirim kaydı bulunamadı.");
}

TEST_F(NotificationCenter, TheNewest500AreListedAndAllAreCounted) {
    // One more than the list holds, so item 1 is the one that drops out.
    database().transaction([] {
        for (int number = 1; number <= 501; ++number)
            enqueue({{"no", number}});
    });
    open();
    EXPECT_EQ(rows().size(), 500);
    EXPECT_THAT(rows().first(), Holds("no: 501"));
    EXPECT_THAT(shownText(), Holds("501 bekliyor"));

    // The End key must scroll as well as select: the centre of the last row has to be in view.
    auto* list = all<ui::CardList>().at(0);
    list->setFocus();
    press(Qt::Key_End);
    EXPECT_TRUE(list->viewport()->visibleRegion().contains(list->visualRect(list->currentIndex()).center()));
}

TEST_F(NotificationCenter, NothingWorksWithoutTheSystemRight) {
    signIn(AppRoles::deputyDirector);
    showInCenter<NotificationCenterScreen>();
    EXPECT_THAT(shownText(),
                Holds("Bildirimler açılamadı:\nBu işlem için sistem yönetimi yetkisi gereklidir."));
    EXPECT_THROW(NotificationRepository().saveSettings({}), AuthorizationException);
    EXPECT_THROW(NotificationRepository().createTestItem("EMAIL"), AuthorizationException);
    // The queue is empty here, so this exception also shows that the right is checked before the
    // item is looked up.
    EXPECT_THROW(NotificationRepository().cancelItem(1), AuthorizationException);
}

} // namespace
} // namespace merovia::test
