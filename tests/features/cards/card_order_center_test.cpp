#include "card_order_data.h"
#include "features/students/data/card_repository.h"
#include "support/center_test.h"
#include "support/stand_in.h"

#include <QClipboard>
#include <QTest>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;

class CardOrderCenter : public CenterTest {
protected:
    CardOrderCenter() {
        signIn();
        writeVendorFile();
        const Id classId = addClass({.level = "5", .branch = "B"});
        addOrder({.firstName = "İsmail", .lastName = "Çelik", .classId = classId});
        // Zeynep's order supplies the contrasts: 125'000 cents show as 1250,00 TL, the UID 04A1B2
        // is already taken when another pupil tries it, and the quotation marks in the carrier's
        // name test the export.
        update(addOrder({.firstName = "Zeynep", .lastName = "Işık", .classId = classId}),
               {"KARGODA", "ODENDI", 125'000, "BANKA", "S-1", "04A1B2", "Yurtiçi \"Hızlı\"", "YK-77",
                "gizli not"});
        // Comes last, so that the first load of the list already finds both orders.
        openSection("Kart Satış Merkezi");
    }

    FakeClock clock;
    // Takes the place of the system's link opener, so sending starts no browser or mail program
    // and its calls can be counted.
    StandIn linkHandler{"xdg-open"};
};

TEST_F(CardOrderCenter, SearchWaitsForEnterAndTheFilterSurvivesAReload) {
    screenshot("card-orders");
    EXPECT_THAT(
        rows(),
        ElementsAre(
            "İsmail Çelik\nTalep oluştu\nKRT-20260309-140500-1 • Yeni öğrenci kartı\n5 / B • Talep oluştu • Bekliyor • 0,00 TL\nSatıcıya gönderim bekliyor",
            Holds("Kargoya verildi • Ödendi • 1250,00 TL")));
    EXPECT_THAT(
        shownText(),
        Holds(
            "2 açık sipariş\n2 satıcıya gönderilmedi\n1 ödeme bekliyor\n0 üretimde\n1 kargoda\n1250,00 TL tahsilat"));

    type("Sipariş ara", "ismail");
    // Typing alone leaves both rows in place; Return applies the search. The plain "ismail" also
    // finds the name with the Turkish capital İ.
    EXPECT_EQ(rows().size(), 2);
    press(Qt::Key_Return);
    EXPECT_THAT(rows(), ElementsAre(Holds("İsmail")));
    choose("Durum", "Kargoya verildi");
    EXPECT_THAT(shownText(), Holds("Filtreye uygun kart siparişi bulunmuyor."));
    type("Sipariş ara", "");
    // The search text is gone but the status filter still holds, so only the shipped order comes
    // back.
    click("Yenile");
    EXPECT_THAT(rows(), ElementsAre(Holds("Zeynep")));

    signIn(AppRoles::accountant);
    // The right is checked on every load, not just when the section opens, so a change of user
    // shows at the next search.
    click("Ara");
    EXPECT_THAT(shownText(), Holds("Siparişler yüklenemedi:\nBu işlem için müdür"));
}

TEST_F(CardOrderCenter, ACardIsBoundOnceThePriceAndTheNumberAreSound) {
    clickRow("İsmail");
    EXPECT_THAT(shownText(), Holds("Geçmiş kaydı bulunmuyor."));
    // A comma separates the cents and dots may group thousands before it, so 1.250,75 is accepted
    // below. "12.000" without a comma is refused rather than read as 12 or 12000.
    for (const char* price : {"1.2.3", "12.000", "1,234.56"}) {
        type("Satış fiyatı", price);
        click("Kaydet");
        EXPECT_EQ(field("Satış fiyatı")->error(), "Tutar geçersiz.") << price;
    }
    type("Satış fiyatı", "1.250,75");
    choose("Üretim durumu", "Kart basıldı");
    type("Kart UID", "04a1b2\n");
    // The line end after a UID must not submit the form. In the price field further down, the same
    // key does save.
    EXPECT_EQ(notice(), "");
    click("Kaydet");
    // The UID was typed in lower case and still matches the stored 04A1B2.
    EXPECT_EQ(notice(), "Sipariş kaydedilemedi:\nBu kart UID başka bir öğrenciye bağlıdır.");

    type("Kart UID", "04 ff 10");
    click("Kaydet");
    // Binding the card sets the order to "UID tanımlandı", even though "Kart basıldı" was chosen.
    // The UID itself is stored without spaces and in capitals.
    EXPECT_THAT(rows().at(0), Holds("UID tanımlandı • Bekliyor • 1250,75 TL"));
    EXPECT_EQ(CardRepository().findActiveStudentByCardUid("04FF10").value().firstName, "İsmail");

    clickRow("İsmail", "Siparişi aç");
    screenshot("card-order");
    EXPECT_THAT(shownText(),
                AllOf(Holds("SIPARIS_GUNCELLENDI\n09.03.2026 14:05"), testing::Not(Holds("04FF10"))));
    type("Satış fiyatı", "\n");
    // An emptied price is saved as zero, not refused.
    EXPECT_THAT(rows().at(0), Holds("Bekliyor • 0,00 TL"));
}

TEST_F(CardOrderCenter, SendingAsksForTheProfileFirstAndCountsOnlyWhenConfirmed) {
    clickRow("İsmail", "WhatsApp Web ile gönder");
    // Giving up the school profile also gives up the sending that asked for it.
    click("Vazgeç");
    EXPECT_EQ(notice(), "Sipariş gönderim ekranı açılamadı:\nOkul sipariş bilgileri tamamlanmadı.");

    clickRow("İsmail", "E-posta ile gönder");
    type("Okul adı", "Çınar Koleji");
    type("Okul e-posta adresi", "ofis@cinar\n");
    EXPECT_THAT(shownText(),
                AllOf(Holds("sabit olarak +905550000001 kullanılır."), Holds("Yetkili adı zorunludur."),
                      Holds("Geçerli bir e-posta girin."), Holds("Telefon zorunludur.")));
    type("Sipariş yetkilisi", "Ayşe Doğan");
    type("Okul e-posta adresi", "ofis@cinar.example");
    type("Okul telefonu", "12\n");
    // "12" fills the field and passes the form's own check, but saving refuses it. The error
    // therefore comes as a notice, and the dialog stays open for the correction.
    EXPECT_THAT(notice(), Holds("Okul bilgileri kaydedilemedi:\n"));
    screenshot("card-school-profile");
    type("Okul telefonu", "0532 000 00 00\n");

    // Once the profile is saved, the e-mail sending that waited for it goes on without another
    // click on the row.
    EXPECT_THAT(shownText(), Holds("EMAIL gönderim ekranı açıldı.\nAlıcı: siparis@kart.example"));
    screenshot("card-order-sent");
    click("Henüz göndermedim");
    EXPECT_EQ(notice(), "Gönderim ekranı açıldı; sipariş henüz gönderildi sayılmadı.");
    // Opening the mail program proves nothing about sending, so the order stays unsent until the
    // user confirms.
    EXPECT_THAT(rows().at(0), Holds("Satıcıya gönderim bekliyor"));

    clickRow("İsmail", "WhatsApp Web ile gönder");
    click("Gönderildi");
    EXPECT_EQ(notice(), "Sipariş gönderildi olarak kaydedildi.");
    EXPECT_THAT(rows().at(0), AllOf(Holds("Ücret bekleniyor"), Holds("Gönderildi: 09.03.2026 14:05")));
    EXPECT_THAT(shownText(), Holds("1 satıcıya gönderilmedi"));
    // One call for the e-mail and one for WhatsApp. The first try, cancelled at the profile,
    // opened nothing.
    EXPECT_EQ(linkHandler.waitForCalls(2).size(), 2);

    clickRow("Zeynep", "Sipariş metnini kopyala");
    EXPECT_THAT(QGuiApplication::clipboard()->text(), Holds("Öğrenci: Zeynep Işık"));
}

TEST_F(CardOrderCenter, AReplacementStaysInTheListWhenItCannotBeSent) {
    completeSchoolProfile();
    // With the profile complete, the empty vendor file is the only thing left to stop the sending.
    writeVendorFile("{}");
    click("Kayıp / Hasarlı / Ek Kart");
    typeKeys("yok\n");
    EXPECT_EQ(field("Öğrenci")->error(), "Listeden bir öğrenci seçin.");
    type("Öğrenci", "zey");
    // The suggestions are a popup of their own, so Return has to go there to take the pupil.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    EXPECT_THAT(shownText(), Holds("Zeynep Işık • No: 102 • 5/B"));
    choose("Sipariş türü", "Hasarlı kart yenileme");
    type("Satış fiyatı", "150");
    screenshot("card-replacement");
    click("Siparişi Oluştur");
    EXPECT_THAT(notice(), AllOf(Holds("Sipariş gönderim ekranı açılamadı:\n"), Holds("card_vendor.json")));
    // The order is stored before sending is tried, so a failed sending does not lose it.
    EXPECT_THAT(
        rows().at(0),
        AllOf(Holds("Zeynep"), Holds("Hasarlı kart yenileme\n5 / B • Talep oluştu • Bekliyor • 150,00 TL")));

    click("Kayıp / Hasarlı / Ek Kart");
    // The pupils become inactive while the dialog is open, so creating the order must look at the
    // database again instead of trusting the list it offered.
    database().execute("UPDATE students SET is_active = 0");
    click("Siparişi Oluştur");
    EXPECT_EQ(notice(), "Sipariş oluşturulamadı:\nAktif öğrenci bulunamadı.");
    click("Vazgeç");
    click("Kayıp / Hasarlı / Ek Kart");
    EXPECT_EQ(notice(), "Aktif öğrenci bulunamadı.");
    EXPECT_FALSE(hasDialog());
}

TEST_F(CardOrderCenter, TheExportHoldsTheFilteredListAndNoFormulaOrCardNumber) {
    // Spreadsheets run a cell that begins with an equals sign as a formula; the export puts an
    // apostrophe before it. The price of 5 cents checks the leading zeros in 0,05.
    update(addOrder({.firstName = "=Ali", .lastName = "Kaya", .schoolNo = ""}), {.salePriceCents = 5});
    const QString file = ApplicationPaths::reportsFolder() + "/kart_siparisleri_20260309_1405.csv";
    // The byte order mark at the start lets spreadsheet programs recognise UTF-8 and show the
    // Turkish letters.
    const QByteArray header =
        "\xEF\xBB\xBF"
        R"("Sipariş No","Sipariş Türü","Öğrenci","Okul No","Sınıf","Durum","Ödeme","Fiyat TL","Kart Seri No","Kart UID Durumu","Kargo","Takip No","Talep Tarihi")"
        "\n";
    click("CSV dışa aktar");
    screenshot("card-export");
    EXPECT_EQ(notice(), "CSV oluşturuldu:\n" + file);
    // Quotation marks inside a value are doubled, and the UID column says only whether a card is
    // bound.
    EXPECT_EQ(
        readFile(file),
        header +
            R"("KRT-20260309-140500-3","Yeni öğrenci kartı","'=Ali Kaya",""," / ","Talep oluştu","Bekliyor","0,05","","Kart yok","","","2026-03-09T14:05:00.000"
"KRT-20260309-140500-1","Yeni öğrenci kartı","İsmail Çelik","101","5 / B","Talep oluştu","Bekliyor","0,00","","Kart yok","","","2026-03-09T14:05:00.000"
"KRT-20260309-140500-2","Yeni öğrenci kartı","Zeynep Işık","102","5 / B","Kargoya verildi","Ödendi","1250,00","S-1","Kart tanımlı","Yurtiçi ""Hızlı""","YK-77","2026-03-09T14:05:00.000"
)");

    choose("Durum", "İptal");
    click("CSV dışa aktar");
    // No order is cancelled, so the header stands alone. The clock has not moved, so this export
    // replaces the first file of the same name.
    EXPECT_EQ(readFile(file), header);
}

} // namespace
} // namespace merovia::test
