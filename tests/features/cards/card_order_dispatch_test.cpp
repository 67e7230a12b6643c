#include "card_order_data.h"
#include "features/cards/services/card_order_dispatch_service.h"
#include "support/stand_in.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;
using Service = CardOrderDispatchService;

class CardOrderDispatch : public SchoolTest {
protected:
    CardOrderDispatch() {
        signIn();
        completeSchoolProfile();
        writeVendorFile();
        order = addOrder({.firstName = "Yağmur", .schoolNo = ""});
    }

    QString openedLink() const { return linkHandler.waitForCalls().back().arguments.at(0); }
    QString status() const { return CardOrderRepository().getOrder(order.id).progress.status; }

    FakeClock clock;
    StandIn linkHandler{"xdg-open"};
    CardOrder order;
};

TEST_F(CardOrderDispatch, TheTextNamesSchoolAndOrderAndNeedsNoVendor) {
    update(order, {.salePriceCents = 15'000});
    writeVendorFile("");
    EXPECT_EQ(Service::prepareOrderMessage(order.id).message, R"(MEROVIA KART SİPARİŞİ

Okul: Çınar Koleji
Yetkili: Ayşe Doğan
Okul e-posta: ofis@cinar.example
Okul telefonu: +905320000000

Sipariş ID: 1
Sipariş no: KRT-20260309-140500-1
Sipariş türü: Yeni öğrenci kartı
Öğrenci ID: 1
Öğrenci: Yağmur Yılmaz
Okul no: -
Sınıf: - / -
Fiyat: 150,00 TL
Talep tarihi: 2026-03-09T14:05:00.000
Not: -)");
}

TEST_F(CardOrderDispatch, WhatsAppGetsAFormEncodedTextAndOpeningIsNotSending) {
    Service::openWhatsAppForLatestStudentOrder(order.student.id);
    EXPECT_THAT(openedLink(), AllOf(Holds("https://wa.me/905550000001?text=MEROVIA+KART+S%C4%B0PAR"),
                                    Holds("telefonu%3A+%2B905320000000%0A%0A")));
    EXPECT_EQ(status(), "TALEP_OLUSTU");
    EXPECT_EQ(CardOrderRepository().getOrderEvents(order.id).at(0).type, "WHATSAPP_GONDERIM_EKRANI_ACILDI");
    EXPECT_THAT(
        auditTrail(),
        ElementsAre(
            "SIPARIS_GONDERIM_EKRANI_ACILDI|KART_SATIS|Siparis=1; Kanal=WHATSAPP; Alici=+905550000001|mudur"));
}

TEST_F(CardOrderDispatch, AMailLinkWritesBlanksAsPercent20AndANoteCannotAddRecipients) {
    update(order, {.note = "a&bcc=x@y.z"});
    Service::openEmail(order.id);
    EXPECT_THAT(
        openedLink(),
        AllOf(
            Holds(
                "mailto:siparis@kart.example?subject=Merovia%20Kart%20Sipari%C5%9Fi%20-%20KRT-20260309-140500-1&body="),
            Holds("Ya%C4%9Fmur%20Y"), Not(Holds("+")), Not(Holds("&bcc"))));
}

TEST_F(CardOrderDispatch, OnlyTheFirstConfirmationCountsAndItMovesOnlyARequest) {
    EXPECT_EQ(messageOf<ArgumentError>([&] { Service::confirmSent(order.id, "SMS"); }),
              "Geçersiz gönderim kanalı.");
    Service::confirmSent(order.id, " whatsapp ");
    Service::confirmSent(order.id, "EMAIL");
    EXPECT_EQ(status(), "UCRET_BEKLENIYOR");
    EXPECT_THAT(auditTrail(),
                ElementsAre("SIPARIS_GONDERILDI_ONAYI|KART_SATIS|Siparis=1; Kanal=WHATSAPP|mudur"));

    order = update(addOrder(), {.status = "ODEME_ALINDI"});
    Service::confirmSent(order.id, "EMAIL");
    EXPECT_EQ(status(), "ODEME_ALINDI");
    EXPECT_EQ(CardOrderRepository().getOrderEvents(order.id).at(0).details,
              "Kanal=EMAIL; Alici=siparis@kart.example; KullaniciOnayi=true");
}

TEST_F(CardOrderDispatch, WhatIsMissingIsNamedAndNothingIsOpenedOrRecorded) {
    const auto sending = [this] { return messageOf([this] { Service::openWhatsApp(order.id); }); };
    EXPECT_EQ(messageOf([] { Service::openEmail(99); }), "Kart siparişi bulunamadı.");
    EXPECT_EQ(messageOf([] { Service::confirmSent(99, "EMAIL"); }), "Kart siparişi bulunamadı.");
    EXPECT_EQ(messageOf([] { Service::openWhatsAppForLatestStudentOrder(99); }),
              "Öğrencinin kart siparişi bulunamadı.");

    for (const char* content : {"{", "[]", R"({"whatsapp_number": "12", "email": "yok"})"}) {
        writeVendorFile(content);
        EXPECT_THAT(sending(), AllOf(Holds("card_vendor.json"), Holds("whatsapp_number"))) << content;
        EXPECT_THAT(messageOf([this] { Service::openEmail(order.id); }), Holds("“email”")) << content;
    }
    QFile::remove(ApplicationPaths::configFolder() + "/card_vendor.json");
    EXPECT_THAT(sending(), Holds("card_vendor.json"));
    QFile::remove(ApplicationPaths::configFolder() + "/school_order_profile.json");
    EXPECT_THAT(sending(), Holds("Okul sipariş iletişim bilgileri eksik."));

    signIn(AppRoles::accountant);
    EXPECT_THROW(Service::openWhatsApp(order.id), AuthorizationException);
    EXPECT_THROW(Service::confirmSent(order.id, "EMAIL"), AuthorizationException);
    EXPECT_THROW(Service::saveSchoolProfile({}), AuthorizationException);
    EXPECT_EQ(count("card_order_events") + count("audit_logs"), 0);
    EXPECT_TRUE(linkHandler.calls().empty());
}

} // namespace
} // namespace merovia::test
