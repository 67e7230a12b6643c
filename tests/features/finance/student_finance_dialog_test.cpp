#include "features/outbox/data/offline_sync_queue_service.h"
#include "payment_center_test.h"

#include <QScopeGuard>

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::Not;

class StudentFees : public PaymentCenter {
protected:
    StudentFees() {
        addStudent();
        openPage(accountsPage);
        clickRow("Elif");
    }

    [[nodiscard]] static auto workOffline() {
        qputenv("MEROVIA_ROLE", "yonetim");
        return qScopeGuard([] { qunsetenv("MEROVIA_ROLE"); });
    }
};

TEST_F(StudentFees, AnUnreadableAmountIsRefusedAndAnEmptyOneIsZero) {
    EXPECT_THAT(shownText(), Holds("Kalan: 0,00 TL"));
    screenshot("finance-student-empty");
    for (const char* amount : {"12.000", "1,2,3", "99999999999999999999"}) {
        type("Yıllık / dönemlik ücret", amount);
        click("Ücret Bilgisini Kaydet");
        EXPECT_EQ(field("Yıllık / dönemlik ücret")->error(), "Tutar geçersiz.") << amount;
        type("Alınan ödeme", amount);
        click("Ödeme Ekle");
        EXPECT_EQ(field("Alınan ödeme")->error(), "Tutar geçersiz.") << amount;
    }
    type("Alınan ödeme", "");
    click("Ödeme Ekle");
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(count("finance_accounts") + count("finance_payments"), 0);

    type("Yıllık / dönemlik ücret", "12000");
    type("Genel indirim", "");
    EXPECT_THAT(shownText(), Holds("Kalan: 12.000,00 TL"));
    click("Ücret Bilgisini Kaydet");
    EXPECT_EQ(count("finance_accounts WHERE annual_fee_cents = 1200000 AND discount_cents = 0"), 1);
}

TEST_F(StudentFees, AnAccountChangedElsewhereSinceItWasReadIsNotSavedOver) {
    type("Yıllık / dönemlik ücret", "1000");
    click("Ücret Bilgisini Kaydet");
    // Remote management changes the fee meanwhile.
    database().execute("UPDATE finance_accounts SET annual_fee_cents = 90000, updated_at = ?",
                       {"2026-03-09T15:00:00.000"});
    type("Yıllık / dönemlik ücret", "2000");
    click("Ücret Bilgisini Kaydet");
    EXPECT_EQ(notice(), "Bu kayıt siz düzenlerken başka bir bilgisayarda değiştirildi. Kaydı yeniden açıp "
                        "değişikliğinizi tekrar yapın.");
    EXPECT_EQ(count("finance_accounts WHERE annual_fee_cents = 90000"), 1);
    EXPECT_EQ(field("Yıllık / dönemlik ücret")->value(), "900,00");
    type("Yıllık / dönemlik ücret", "2000");
    click("Ücret Bilgisini Kaydet");
    EXPECT_EQ(count("finance_accounts WHERE annual_fee_cents = 200000"), 1);
}

TEST_F(StudentFees, ReductionsBeyondTheFeeAreNotStoredNorQueued) {
    const auto offline = workOffline();
    type("Yıllık / dönemlik ücret", "1000");
    type("Genel indirim", "600");
    type("Kardeş indirimi", "300");
    type("Burs tutarı", "100,01");
    click("Ücret Bilgisini Kaydet");
    EXPECT_EQ(notice(), "İndirimler ve burs toplamı ücreti aşamaz.");
    screenshot("finance-student-reductions");
    EXPECT_EQ(count("finance_accounts"), 0);
    EXPECT_THAT(OfflineSyncQueueService::pendingPayloads(), testing::IsEmpty());

    type("Burs tutarı", "100");
    click("Ücret Bilgisini Kaydet");
    EXPECT_EQ(count("finance_accounts WHERE annual_fee_cents = 100000 AND scholarship_cents = 10000"), 1);
}

TEST_F(StudentFees, APlanNeedsACountAndANetFeeAndIsStoredOnlyWithTheAccount) {
    type("Taksit sayısı", "61");
    click("Taksit planı oluştur");
    EXPECT_EQ(notice(), "Taksit sayısı 1 ile 60 arasında olmalıdır.");
    type("Taksit sayısı", "12");
    click("Taksit planı oluştur");
    EXPECT_THAT(shownText(), Holds("İlk taksit tarihini seçin"));
    click("Tamam");
    EXPECT_EQ(notice(), "Önce indirimlerden sonra kalan ücreti girin.");

    type("Yıllık / dönemlik ücret", "12000");
    click("Taksit planı oluştur");
    click("Tamam");
    EXPECT_THAT(shownText(), Holds("09.02.2027 • 1.000,00 TL"));
    EXPECT_EQ(count("finance_accounts"), 0);
}

TEST_F(StudentFees, APlanThatNoLongerAddsUpIsNotStored) {
    type("Yıllık / dönemlik ücret", "12000");
    type("Taksit sayısı", "12");
    click("Taksit planı oluştur");
    click("Tamam");
    type("Genel indirim", "1000");
    click("Ücret Bilgisini Kaydet");
    EXPECT_EQ(notice(),
              "Taksit planının toplamı indirimlerden sonra kalan ücrete eşit değil. Taksit planını yeniden "
              "oluşturun.");
    screenshot("finance-student-plan-mismatch");
    EXPECT_EQ(count("finance_accounts"), 0);

    click("Taksit planı oluştur");
    click("Tamam");
    click("Ücret Bilgisini Kaydet");
    EXPECT_EQ(count("finance_accounts WHERE discount_cents = 100000 AND payment_plan_json LIKE '%91667%'"),
              1);
}

TEST_F(StudentFees, APaymentTakesNoteAndPayerOnlyAsTheirStoredNoteCanHoldThem) {
    type("Alınan ödeme", "100");
    type("Ödemeyi yapan veli / kişi", QString(60, u'a'));
    type("Ödeme açıklaması", QString(440, u'n'));
    type("Makbuz numarası", "M-\u200b17");
    click("Ödeme Ekle");
    EXPECT_EQ(field("Makbuz numarası")->error(), "Görünmeyen karakter içeremez.");
    EXPECT_EQ(field("Ödeme açıklaması")->error(),
              "Ödeme açıklaması, ödeyenin adıyla birlikte 500 karakteri aşıyor. Açıklamayı kısaltın.");
    screenshot("finance-student-payment-note");
    EXPECT_EQ(count("finance_payments"), 0);

    type("Makbuz numarası", "M-17");
    type("Ödeme açıklaması", QString(429, u'n'));
    click("Ödeme Ekle");
    click("Kapat");
    EXPECT_EQ(count("finance_payments WHERE LENGTH(note) = 500"), 1);
}

TEST_F(StudentFees, AnOfflinePcQueuesWhatItStored) {
    const auto offline = workOffline();
    type("Yıllık / dönemlik ücret", "500");
    click("Ücret Bilgisini Kaydet");
    clock.advance(1s);
    type("Alınan ödeme", "100");
    type("Ödemeyi yapan veli / kişi", "ilker kaya");
    click("Ödeme Ekle");

    const std::vector<Json> events = OfflineSyncQueueService::pendingPayloads();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0]["annual_fee_cents"], 50000);
    const FinancePayment stored = repository.getPayments(year, 1).at(0);
    EXPECT_EQ(textOf(events[1]["receipt_no"]), stored.receiptNo);
    EXPECT_EQ(textOf(events[1]["payment_date"]), stored.paymentDate);
    EXPECT_EQ(events[1]["payer_name"], "İlker Kaya");
}

TEST_F(StudentFees, AStoredPaymentLeavesTheFieldsEvenWhenTheOutboxFails) {
    const auto offline = workOffline();
    database().execute("DROP TABLE offline_sync_outbox");
    type("Alınan ödeme", "100");
    type("Makbuz numarası", "M-17");
    click("Ödeme Ekle");
    EXPECT_THAT(notice(), Holds("Kaydedildi, ancak eşleştirme kuyruğuna alınamadı: "));
    EXPECT_THAT(errorLog(), Holds("ASYNC"));
    EXPECT_THAT(shownText(), Holds("M-17 numaralı okul makbuzu oluşturuldu."));
    click("Kapat");

    EXPECT_EQ(field("Alınan ödeme")->value() + field("Makbuz numarası")->value(), "");
    EXPECT_THAT(rows(), ElementsAre("100,00 TL\n09.03.2026 • NAKIT • Makbuz: M-17"));
    press(Qt::Key_Escape);
    EXPECT_THAT(rows(), ElementsAre(Holds("Ödenen: 100,00 TL")));
}

TEST_F(StudentFees, APupilDeletedInAnotherWindowIsToldInTurkishAndSqlitesWordsAreOnlyLogged) {
    database().execute("DELETE FROM students");
    type("Alınan ödeme", "100");
    click("Ödeme Ekle");
    screenshot("finance-deleted-pupil");
    EXPECT_EQ(notice(),
              "Kayıt başka bir pencerede silinmiş veya değiştirilmiş. Listeyi yenileyip tekrar deneyin.");
    EXPECT_THAT(errorLog(), Holds("SQLite: FOREIGN KEY constraint failed"));
    EXPECT_EQ(count("finance_payments"), 0);
}

TEST_F(StudentFees, AWithdrawnRightIsRefusedAtTheNextOperation) {
    const QString refusal = "Mali işlemler yalnız Kurucu hesabına açıktır.";
    addUser(AppRoles::founder);
    type("Alınan ödeme", "100");
    click("Ödeme Ekle");
    EXPECT_EQ(notice(), refusal);
    EXPECT_EQ(field("Alınan ödeme")->value(), "100");
    click("Kapat");
    click("Raporlar");
    clickRow("Tahsilat dökümü", "CSV indir");
    EXPECT_EQ(notice(), "Rapor kaydedilemedi: " + refusal);

    show<FinanceScreen>();
    EXPECT_THAT(shownText(), Not(Holds("Genel Bakış")));
    screenshot("finance-refused");
    database().execute("DELETE FROM app_users WHERE role = 'KURUCU'");
    click("Ödeme kayıtları açılamadı · Yeniden dene");
    EXPECT_THAT(shownText(), Holds("Genel Bakış"));
}

} // namespace
} // namespace merovia::test
