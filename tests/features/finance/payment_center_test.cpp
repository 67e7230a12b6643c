#include "payment_center_test.h"

#include "base/files.h"
#include "support/server_test.h"
#include "support/stand_in.h"

#include <QUrlQuery>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

TEST_F(PaymentCenter, AFeeYearAgreesToTheKurusOnScreenInTheReportAndOverTheApi) {
    const Id classId = addClass({"5", "B"});
    addStudent({.classId = classId});
    addAccount({.firstName = "Ömer", .lastName = "=Şahin \"Can\"", .schoolNo = ""}, 100'000, 125'000);
    const auto pay = [this](const QString& amount, const QString& method) {
        clock.advance(1min);
        type("Alınan ödeme", amount);
        choose("Ödeme yöntemi", method);
        click("Ödeme Ekle");
        click("Kapat");
    };

    openPage(accountsPage);
    clickRow("Elif");
    type("Yıllık / dönemlik ücret", "120.000,00");
    type("Genel indirim", "10000");
    type("Kardeş indirimi", "4999.99");
    type("Burs tutarı", "5000");
    type("Taksit sayısı", "6");
    click("Taksit planı oluştur");
    press(Qt::Key_PageUp);
    click("Tamam");
    click("Ücret Bilgisini Kaydet");
    pay("10000,10", "Nakit");
    pay("777", "Banka Kartı");
    pay("2500,25", "Banka / Havale");
    clickRow("777,00 TL", "Ödemeyi iptal et");
    screenshot("finance-cancel-question");
    click("İptali onayla");
    EXPECT_THAT(shownText(), AllOf(Holds("Kalan: 87.499,66 TL"), Holds("Kısmi ödendi • 28 gün gecikti")));
    screenshot("finance-student");
    click("Kapat");

    writeFileAtomically(path("havale.pdf"), "%PDF-1.7 havale");
    const auto sendProof = [this](const QString& reference, const QString& screenshotName) {
        click("Dekont ekle");
        choose("Öğrenci", "elif");
        type("Tutar (TL)", "1250,5");
        type("Banka işlem referansı", reference);
        click("PDF dekont seç");
        chooseFile(path("havale.pdf"));
        screenshot(screenshotName);
        click("Onaya gönder");
    };
    click("Tahsilatlar ve Dekontlar");
    sendProof(" zbi-2026-0042 ", "finance-proof-dialog");
    EXPECT_EQ(notice(), "Dekont onaya alındı.");
    EXPECT_THAT(rows(), ElementsAre("Elif Yılmaz • 1.250,50 TL\n2026-03-09 • ZBI-2026-0042 • Onay bekliyor"));
    EXPECT_TRUE(hasButton("Dekontlar (1 bekliyor)"));
    clickRow("Elif", "Dekont ayrıntısı");
    screenshot("finance-proof-review");
    click("PDF kaydet");
    chooseFile(path("kopya.pdf"));
    EXPECT_EQ(readFile(path("kopya.pdf")), "%PDF-1.7 havale");
    click("Tahsilat olarak onayla");
    EXPECT_EQ(notice(), "Dekont tahsilata işlendi.");
    clickRow("Onaylandı", "Dekont ayrıntısı");
    EXPECT_FALSE(hasButton("Reddet"));
    click("Kapat");
    // The same transfer, typed on a Turkish keyboard.
    sendProof("ZBİ-2026-0042", "finance-proof-duplicate-dialog");
    screenshot("finance-proof-duplicate");
    EXPECT_EQ(notice(), "Dekont kaydedilemedi: Bu banka referansı daha önce kaydedildi.");
    click("Tahsilatlar");
    screenshot("finance-payments");

    click("Genel Bakış");
    screenshot("finance-overview");
    EXPECT_THAT(shownText(), AllOf(Holds("Tahakkuk\n101.000,01 TL"), Holds("Tahsilat\n15.000,85 TL"),
                                   Holds("Kalan\n85.999,16 TL"), Holds("Bu ay tahsil edilen: 15.000,85 TL"),
                                   Holds("Bu ay vadesi gelen kalan taksit: 16.666,67 TL"),
                                   Holds("Vadesi geçen kalan taksit: 2.915,82 TL")));

    click("Raporlar");
    screenshot("finance-reports");
    clickRow("Öğrenci bakiye dökümü", "CSV indir");
    chooseFile(path("bakiye.csv"));
    EXPECT_EQ(notice(), "Rapor kaydedildi.");
    EXPECT_EQ(readFile(path("bakiye.csv")),
              "\xEF\xBB\xBF"
              R"csv("Okul no";"Ad";"Soyad";"Sınıf";"Şube";"Tahakkuk (TL)";"Ödenen (TL)";"Kalan (TL)")csv"
              "\r\n"
              R"("";"Ömer";"'=Şahin ""Can""";"";"";"1000,00";"1250,00";"-250,00")"
              "\r\n"
              R"("101";"Elif";"Yılmaz";"5";"B";"100000,01";"13750,85";"86249,16")");
    clickRow("Tahsilat dökümü", "CSV indir");
    chooseFile(path("tahsilat.csv"));
    EXPECT_THAT(
        readFile(path("tahsilat.csv")),
        AllOf(
            Holds(R"("777,00";"İptal")"),
            Holds(
                R"("2026-03-09";"101";"Elif";"Yılmaz";"5";"B";"HAVALE";"ZBI-2026-0042";"1250,50";"Alındı")")));

    const RunningServer server;
    const Json students =
        Caller::of(*SessionContext::instance().currentUser()).get("/api/finance").json()["students"];
    Cents charged = 0;
    Cents collected = 0;
    for (const Json& student : students) {
        charged += student["annual_fee_cents"].get<Cents>();
        for (const char* reduction : {"discount_cents", "sibling_discount_cents", "scholarship_cents"})
            charged -= student[reduction].get<Cents>();
        collected += student["paid_cents"].get<Cents>();
    }
    EXPECT_EQ(charged, 101'000'01);
    EXPECT_EQ(collected, 15'000'85);
}

TEST_F(PaymentCenter, SettingsAreCheckedAndDecideThePages) {
    repository.saveModuleSettings({false, year});
    openPage("Ödeme Ayarları");
    EXPECT_FALSE(hasButton("Genel Bakış"));
    type("Eğitim dönemi", "2026-2028");
    type("Okul IBAN", QString(iban) + '0');
    click("Ödeme merkezi etkin");
    click("Ayarları Kaydet");
    EXPECT_THAT(shownText(), AllOf(Holds("Eğitim dönemini 2026-2027 biçiminde girin."),
                                   Holds("IBAN, TR ile başlayan 26 karakter olmalıdır.")));
    EXPECT_FALSE(repository.getSettings().isEnabled);
    screenshot("finance-settings");

    type("Eğitim dönemi", "2026-2027");
    type("Okul IBAN", "");
    for (const FinanceSchoolType& type : FinanceSchoolType::all()) {
        click("Ödeme Ayarları");
        choose("Kurum türü", type.label);
        click("Ayarları Kaydet");
        EXPECT_THAT(shownText(), Holds("Eğitim dönemi 2026-2027"));
        EXPECT_TRUE(hasButton(type.moduleTitle));
        EXPECT_NE(hasButton("Tahsilatlar ve Dekontlar"), type.isPublicSchool());
    }
    click("Tahsilatlar ve Dekontlar");
    EXPECT_FALSE(button("Dekont ekle")->isEnabled());
}

TEST_F(PaymentCenter, AccountsAreFilteredByStandingAndClass) {
    const Id third = addClass();
    const Id fifth = addClass({"5", "B"});
    const QDate today = Clock::today();
    addAccount({"Ayşe", "Demir", {}, third}, 8'500'000, 0, today.addDays(-30));
    addAccount({"Burak", "Çelik", {}, third}, 8'500'000, 425'000, today.addDays(-31));
    addAccount({"Çağla", "Öztürk", {}, fifth}, 9'000'000, 0, today.addDays(-61));
    addAccount({"Deniz", "Işık", {}, fifth}, 9'000'000, 900'000, today);
    addAccount({"Ece", "Güneş", {}, fifth}, 9'000'000, 9'025'000);
    addStudent({"Fatih", "Koç", {}, fifth});
    addAccount({.firstName = "Ayrılan", .isActive = false}, 100, 50);
    openPage("Genel Bakış");
    EXPECT_THAT(shownText(), AllOf(Holds("1–30 gün: 1"), Holds("31–60 gün: 1"), Holds("60+ gün: 1")));

    click(accountsPage);
    screenshot("finance-accounts");
    EXPECT_THAT(shownText(), Holds("6 öğrenci"));
    choose("Durum", "ÖDENDİ");
    EXPECT_THAT(rows(), ElementsAre("Ece Güneş\nNo: 105 • 5 / B • Ödenen: 90.250,00 TL\n-250,00 TL"));
    EXPECT_THROW(clickRow("Ece", "Veliye WhatsApp Web bildirimi"), StateError);
    clickRow("Ece", "Veli ödeme özeti");
    EXPECT_THAT(shownText(), AllOf(Holds("Fazla ödeme 250,00 TL"), Not(Holds("WhatsApp"))));
    click("Kapat");
    choose("Durum", "BORÇLU");
    EXPECT_EQ(rows().size(), 4);
    choose("Durum", "GECİKEN");
    choose("Sınıf", "5 / B");
    EXPECT_THAT(rows(), ElementsAre(Holds("61 gün gecikmiş")));

    click("Tahsilatlar ve Dekontlar");
    clickRow("Ayrılan");
    EXPECT_FALSE(hasDialog());
    clickRow("Burak");
    click("Ücret Bilgisini Kaydet");
    click("Kapat");
    click(accountsPage);
    EXPECT_EQ(rows().size(), 1) << "the filters survive a reload";
}

TEST_F(PaymentCenter, GuardiansAreWrittenToWithTheSavedBankDetails) {
    const StandIn browser("xdg-open");
    const auto sentMessage = [&](size_t count) {
        const QString link = browser.waitForCalls(count).back().arguments.at(0);
        EXPECT_TRUE(link.startsWith("https://web.whatsapp.com/send?phone=905320000000&text=")) << link;
        return QUrlQuery(QUrl(link).query(QUrl::FullyEncoded).replace('+', ' '))
            .queryItemValue("text", QUrl::FullyDecoded);
    };
    addAccount({.guardianName = "Zeynep & Ali+"}, 8'500'000, 1'000'000, QDate(2026, 1, 15));
    addAccount({.firstName = "Telefonsuz", .guardianPhone = " "}, 100, 0);
    addAccount({.firstName = "Eksik", .guardianPhone = "532000000"}, 100, 0);
    openPage("Ödeme Ayarları");
    type("Okul IBAN", "TR000000000000000000000000");
    type("Hesap sahibi", "Kaydedilmemiş");
    click(accountsPage);

    clickRow("Elif", "Veli ödeme özeti");
    screenshot("finance-guardian-summary");
    click("WhatsApp ile IBAN hazırla");
    EXPECT_EQ(sentMessage(1), "Merovia\n\nAidat ödemesi banka bilgileri\nÖğrenci: Elif Yılmaz\nOkul No: 101\n"
                              "Dönem: 2025-2026\nKalan aidat: 75.000,00 TL\nHesap sahibi: Çınar Eğitim A.Ş.\n"
                              "IBAN: TR330006100519786457841326\n\n"
                              "Açıklama bölümüne öğrenci adı ve okul numarasını yazmanızı rica ederiz.");
    click("Kapat");
    clickRow("Elif", "Veliye WhatsApp Web bildirimi");
    EXPECT_THAT(sentMessage(2),
                Holds("Sayın Zeynep & Ali+,\nÖğrenci: Elif Yılmaz\nOkul No: 101\nSınıf: - / -\n"));

    clickRow("Eksik", "Veliye WhatsApp Web bildirimi");
    EXPECT_THAT(notice(), Holds("WhatsApp Web açılamadı: "));
    repository.saveModuleSettings({true, year});
    clickRow("Telefonsuz", "Veliye WhatsApp ile IBAN gönder");
    EXPECT_EQ(notice(), "Bu öğrenci için veli telefonu kayıtlı değil.");
    clickRow("Elif", "Veliye WhatsApp ile IBAN gönder");
    EXPECT_EQ(notice(), "Önce geçerli okul IBAN bilgisini kaydedin.");
}

TEST_F(PaymentCenter, AProofIsCheckedAndABankStatementOnlyShown) {
    addStudent();
    openPage("Tahsilatlar ve Dekontlar");
    writeFileAtomically(path("ekstre.csv"), QByteArray(1536, ';'));
    click("Banka hareketi dosyası seç");
    chooseFile(path("ekstre.csv"));
    EXPECT_THAT(shownText(), Holds("ekstre.csv (1.5 KB)"));
    screenshot("finance-bank-statement");
    click("Seçimi kaldır");
    EXPECT_THAT(shownText(), Not(Holds("ekstre")));

    click("Dekont ekle");
    type("Tutar (TL)", "1.250,50");
    click("Onaya gönder");
    EXPECT_THAT(shownText(), AllOf(Holds("Öğrenci seçin."), Holds("Tutarı kontrol edin."),
                                   Holds("Banka referansını girin.")));
    choose("Öğrenci", "elif");
    type("Tutar (TL)", "100");
    type("Banka işlem referansı", "R1");
    const QString longName = "Ziraat Bankası havale dekontu Mart 2026 Elif Yılmaz taksit.pdf";
    writeFileAtomically(path(longName), QByteArray(5'242'880, 'x'));
    writeFileAtomically(path("buyuk.pdf"), QByteArray(5'242'881, 'x'));
    click("PDF dekont seç");
    chooseFile(path(longName));
    screenshot("finance-proof-long-name");
    click(longName);
    chooseFile(path("buyuk.pdf"));
    EXPECT_THAT(shownText(), Holds("PDF en fazla 5 MB olabilir."));
    click("Onaya gönder");
    EXPECT_THAT(shownText(), Holds("PDF dekont seçin."));
    click("PDF dekont seç");
    chooseFile(path(longName));
    click("Onaya gönder");
    EXPECT_THAT(notice(), Holds("Dekont kaydedilemedi: Tutarı, banka referansını"));
}

TEST_F(PaymentCenter, APublicSchoolKeepsItsAssociationsLedger) {
    const QString voluntary = "Gönüllü bağış, okul kayıt dönemi dışında alındı.";
    setSchoolType("publicSchool");
    openPage("Okul-Aile Birliği");
    click("Birlik kaydı ekle");
    type("Tutar (TL)", "5000");
    type("Açıklama ve belge bilgisi", "Kermes geliri, makbuz 12");
    click(voluntary);
    screenshot("finance-association-dialog");
    click("2026-03-09");
    press(Qt::Key_Left);
    click("Tamam");
    EXPECT_FALSE(button("Kaydet")->isEnabled());
    click(voluntary);
    click("Kaydet");

    click("Birlik kaydı ekle");
    type("Tutar (TL)", "40");
    click(voluntary);
    choose("İşlem türü", "Ayni bağış");
    EXPECT_FALSE(button("Kaydet")->isEnabled());
    type("Malzeme, miktar ve belge bilgisi", "20 top fotokopi kâğıdı");
    click(voluntary);
    click("Kaydet");

    click("Birlik kaydı ekle");
    choose("İşlem türü", "Gider");
    type("Tutar (TL)", "0,00");
    click("Kaydet");
    EXPECT_THAT(shownText(), AllOf(Holds("Geçerli bir tutar girin."), Holds("Açıklama girin.")));
    type("Tutar (TL)", "1200,75");
    type("Açıklama ve belge bilgisi", "Temizlik malzemesi");
    click("Kaydet");

    screenshot("finance-association");
    EXPECT_THAT(rows(), ElementsAre("Temizlik malzemesi\n2026-03-09 • Gider\n1.200,75 TL",
                                    "20 top fotokopi kâğıdı\n2026-03-09 • Ayni bağış", Holds("2026-03-08")));
    click("Genel Bakış");
    EXPECT_THAT(shownText(), Holds("Nakdî bağış: 5.000,00 TL\nGider: 1.200,75 TL\nAyni bağış sayısı: 1"));
    click("Raporlar");
    EXPECT_THAT(rows(), ElementsAre("Okul-Aile Birliği hareketleri\n2025-2026 · 3 kayıt"));
    clickRow("Birliği", "CSV indir");
    chooseFile(path("birlik.csv"));
    EXPECT_THAT(readFile(path("birlik.csv")),
                Holds(R"("2026-03-09";"Gider";"Temizlik malzemesi";"1200,75")"));
}

} // namespace
} // namespace merovia::test
