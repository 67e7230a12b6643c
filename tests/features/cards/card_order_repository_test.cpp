#include "card_order_data.h"
#include "core/security/card_value_privacy.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::Not;

class CardOrders : public SchoolTest {
protected:
    CardOrders() { signIn(); }

    static QString value(const std::string& sql) { return database().text(sql).value_or("NULL"); }

    QStringList namesOf(const CardOrderFilter& filter) const {
        QStringList names;
        for (const CardOrder& order : orders.getOrders(filter))
            names << order.student.name.section(' ', 0, 0);
        return names;
    }

    FakeClock clock{"2025-09-04T08:30:05"};
    CardOrderRepository orders;
};

TEST_F(CardOrders, AFirstCardIsOrderedAsItsRegistrationWasMade) {
    const struct {
        RegistrationSource source;
        Timestamp time;
        const char* note;
        const char* payload;
    } cases[] = {
        {RegistrationSource::Office, Clock::now(), "Yeni öğrenci kaydıyla otomatik oluşturuldu.",
         R"({"student_id":1,"student_name":"Elif Yılmaz","school_no":null,"class":"3 / A","order_no":"KRT-20250904-083005-1","status":"TALEP_OLUSTU"})"},
        {RegistrationSource::Remote, Clock::now(), "Uzaktan öğrenci kaydıyla otomatik oluşturuldu.",
         R"({"student_id":2,"order_no":"KRT-20250904-083005-2","status":"TALEP_OLUSTU"})"},
        {RegistrationSource::OfflineSync, Timestamp::parse("2026-01-15T23:00:12Z"),
         "Çevrimdışı yönetim kaydı eşleştirilerek oluşturuldu.",
         R"({"student_id":3,"order_no":"KRT-20260115-230012-3","status":"TALEP_OLUSTU"})"},
    };
    for (const auto& [source, time, note, payload] : cases) {
        StudentCardOrders::orderFirstCard(database(),
                                          {addStudent().id, source, time, "Elif Yılmaz", {}, "3 / A"});
        EXPECT_EQ(value("SELECT note FROM card_orders ORDER BY id DESC"), note);
        EXPECT_EQ(value("SELECT payload_json FROM notification_outbox ORDER BY id DESC"), payload);
    }
    EXPECT_EQ(count("card_order_events"), 0);
}

TEST_F(CardOrders, OnlyAnUntouchedRequestMayGoWithItsPupil) {
    const CardOrder untouched = addOrder();
    const CardOrder paid = update(addOrder(), {.paymentStatus = "ODENDI"});
    const CardOrder cancelled = update(addOrder(), {.status = "IPTAL"});
    EXPECT_FALSE(StudentCardOrders::hasAdvancedOrder(database(), untouched.student.id));
    EXPECT_TRUE(StudentCardOrders::hasAdvancedOrder(database(), paid.student.id));
    EXPECT_TRUE(StudentCardOrders::hasAdvancedOrder(database(), cancelled.student.id));

    StudentCardOrders::deleteAll(database(), untouched.student.id);
    EXPECT_EQ(value("SELECT group_concat(id) FROM card_orders"), "2,3");
    EXPECT_EQ(value("SELECT group_concat(entity_id) FROM notification_outbox"), "2,3");
}

TEST_F(CardOrders, TheListIsSortedByStatusThenAgeAndFoundInTurkish) {
    update(addOrder({.firstName = "Can"}), {.status = "IPTAL"});
    addOrder({.firstName = "İsmail", .lastName = "Çelik", .schoolNo = "777"});
    clock.advance(1h);
    addOrder({.firstName = "Işıl"});
    clock.advance(1h);
    update(addOrder({.firstName = "Naz"}), {.status = "AKTIF", .cardUid = "04FE", .trackingNo = "YK-9"});

    EXPECT_THAT(namesOf(CardOrderFilter("  ")), ElementsAre("Işıl", "İsmail", "Naz", "Can"));
    EXPECT_THAT(namesOf(CardOrderFilter("krt-", "TALEP_OLUSTU")), ElementsAre("Işıl", "İsmail"));
    const std::pair<const char*, const char*> searches[] = {
        {"ismail ÇELİK", "İsmail"}, {"777", "İsmail"}, {"04fe", "Naz"}, {"yk-9", "Naz"}, {"%", ""}};
    for (const auto& [search, found] : searches)
        EXPECT_EQ(namesOf(CardOrderFilter(search)).join(','), found) << search;
}

TEST_F(CardOrders, TheSummaryLeavesCancelledOrdersOut) {
    const auto figures = [this] {
        const CardOrderSummary all = orders.getSummary();
        return std::vector{all.total,      all.paymentWaiting, all.dispatchPending,
                           all.production, all.shipping,       all.paidTotalCents};
    };
    update(addOrder(), {"IPTAL", "ODENDI", 99'900});
    EXPECT_THAT(figures(), ElementsAre(0, 0, 0, 0, 0, 0));

    update(addOrder(), {"TALEP_OLUSTU", "BEKLIYOR", 10'000});
    update(addOrder(), {"KARGODA", "ODENDI", 15'000});
    for (const char* status : {"ODEME_ALINDI", "URETIMDE", "BASILDI", "UID_TANIMLANDI"})
        update(addOrder(), {status, "ODENDI", 5});
    EXPECT_THAT(figures(), ElementsAre(6, 1, 6, 4, 1, 15'020));
}

TEST_F(CardOrders, AReplacementIsStoredWithItsHistoryNotificationAndAudit) {
    const Id inactive = addStudent({.isActive = false}).id;
    const Id active = addStudent().id;
    EXPECT_EQ(messageOf<ArgumentError>([&] {
                  orders.createReplacementOrder({active, "YENI_KAYIT"});
              }),
              "Yenileme siparişi için kayıp, hasarlı veya yedek kart seçin.");
    EXPECT_EQ(messageOf<StateError>([&] {
                  orders.createReplacementOrder({inactive, "KAYIP"});
              }),
              "Aktif öğrenci bulunamadı.");

    clock.advance(123'999us);
    const Id id = orders.createReplacementOrder({active, "HASARLI", 15'000, "  "});
    const QString number = "KRT-HAS-" + QString::number(Clock::now().sinceEpoch() / 1s) + "123";
    EXPECT_EQ(orders.getOrder(id).orderNo, number);
    EXPECT_EQ(value("SELECT note FROM card_orders"), "NULL");
    EXPECT_EQ(orders.getOrderEvents(id).at(0).details, "Hasarlı kart yenileme");
    EXPECT_EQ(value("SELECT payload_json FROM notification_outbox WHERE event_type = 'KART_YENILEME_TALEBI'"),
              R"({"order_id":1,"order_no":")" + number + R"(","student_id":2,"order_type":"HASARLI"})");
    EXPECT_THAT(
        auditTrail(),
        ElementsAre(
            "YENILEME_SIPARISI_OLUSTURULDU|KART_SATIS|Siparis=1; Ogrenci=2; Tur=HASARLI; TutarKurus=15000|mudur"));
}

TEST_F(CardOrders, ANewNumberBecomesThePupilsOnlyCardAndIsNeverLogged) {
    CardOrder order = addOrder({.cardUid = "OLD1"});
    const auto cards = [] { return value("SELECT group_concat(card_uid || ':' || is_active) FROM cards"); };

    EXPECT_EQ(update(order, {.status = "BASILDI", .cardUid = "old1"}).progress.status, "BASILDI");
    order = update(order, {.status = "BASILDI", .cardUid = " 04 a1 b2 ", .trackingNo = " YK1 "});
    EXPECT_EQ(order.progress.status, "UID_TANIMLANDI");
    EXPECT_EQ(order.progress.cardUid, "04A1B2");
    EXPECT_EQ(cards(), "04A1B2:1");
    EXPECT_EQ(orders.getOrderEvents(order.id).at(0).details,
              "Odeme: BEKLIYOR -> BEKLIYOR; KartParmakIzi: " + CardValuePrivacy::auditFingerprint("04A1B2") +
                  "; Kargo: YK1");
    EXPECT_THAT(auditTrail().join('\n'), Not(Holds("04A1B2")));

    EXPECT_EQ(update(order, {.status = "KARGODA", .cardUid = "05FF"}).progress.status, "KARGODA");
    EXPECT_EQ(update(order, {.cardUid = " "}).progress.cardUid, std::nullopt);
    EXPECT_EQ(cards(), "05FF:1");
}

TEST_F(CardOrders, EditingAnOldOrderDoesNotBringItsLostCardBack) {
    const CardOrder first = update(addOrder(), {.status = "AKTIF", .cardUid = "LOST"});
    const CardOrder second = orders.getOrder(orders.createReplacementOrder({first.student.id, "KAYIP"}));
    update(second, {.cardUid = "FRESH"});
    update(first, first.progress);
    EXPECT_EQ(value("SELECT group_concat(card_uid) FROM cards"), "FRESH");
}

TEST_F(CardOrders, ARefusedEditChangesNothing) {
    addStudent({.cardUid = "TAKEN"});
    database().execute("UPDATE cards SET is_active = 0");
    const CardOrder order = addOrder({.cardUid = "MINE"});
    const std::pair<CardOrderProgress, const char*> cases[] = {
        {{.status = "YOLDA"}, "Geçersiz kart sipariş durumu."},
        {{.paymentStatus = ""}, "Geçersiz ödeme durumu."},
        {{.status = "AKTIF", .cardUid = "taken"}, "Bu kart UID başka bir öğrenciye bağlıdır."},
    };
    for (const auto& refused : cases)
        EXPECT_EQ(messageOf([&] { update(order, refused.first); }), refused.second);
    EXPECT_EQ(messageOf([&] { orders.updateOrder(order.id, 1, {}); }), "Kart siparişi bulunamadı.");

    database().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, 'dolu'); END");
    EXPECT_THROW(update(order, {.cardUid = "NEW"}), DatabaseError);
    EXPECT_EQ(orders.getOrder(order.id).knownCardUid(), "MINE");
    EXPECT_EQ(count("card_order_events") + count("audit_logs"), 0);
}

TEST_F(CardOrders, PaymentIsStampedOnceAndAStepAtEverySave) {
    const CardOrder order = addOrder();
    for (const char* status : {"BASILDI", "KARGODA", "KARGODA", "TESLIM_EDILDI", "AKTIF"}) {
        update(order, {status, "ODENDI"});
        clock.advance(1h);
    }
    const std::pair<std::string, const char*> hours[] = {{"paid_at", "08"},
                                                         {"printed_at", "08"},
                                                         {"shipped_at", "10"},
                                                         {"delivered_at", "11"},
                                                         {"activated_at", "12"}};
    for (const auto& [column, hour] : hours)
        EXPECT_EQ(value("SELECT strftime('%H', " + column + ") FROM card_orders"), hour) << column;
}

TEST_F(CardOrders, EveryOperationNeedsTheSchoolRight) {
    const CardOrder order = addOrder();
    signIn(AppRoles::accountant);
    const std::function<void()> operations[] = {
        [&] { orders.getOrders(); },
        [&] { orders.getSummary(); },
        [&] { orders.getActiveStudents(); },
        [&] { orders.getOrderEvents(order.id); },
        [&] {
            orders.createReplacementOrder({order.student.id, "KAYIP"});
        },
        [&] { orders.updateOrder(order.id, order.student.id, {}); },
        [&] { orders.exportCsv(CardOrderFilter()); },
    };
    for (const auto& operation : operations)
        EXPECT_THROW(operation(), AuthorizationException);
}

} // namespace
} // namespace merovia::test
