#include "core/security/secret_store.h"
#include "features/finance/data/finance_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/students/data/student_repository.h"
#include "os/system.h"
#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using Outbox = OfflineSyncQueueService;

class OutboxTest : public SchoolTest {
protected:
    OutboxTest() { qputenv("MEROVIA_ROLE", "yonetim"); }

    static QString idOf(const Json& event) { return textOf(member(event, "event_id")); }
    static QString keyOf(const Json& event) { return "merovia_sync_payload_v1_" + idOf(event); }

    FakeClock clock;
};

TEST_F(OutboxTest, OnlyAnOfflinePcQueuesAndOnlyForAPupilWithASchoolNumber) {
    Outbox::enqueueStudent({.schoolNo = "  "});
    for (const char* role : {"", "Yonetim", " yonetim "}) {
        qputenv("MEROVIA_ROLE", role);
        Outbox::enqueueStudent({.schoolNo = "42"});
    }
    EXPECT_EQ(count("offline_sync_outbox"), 0);
}

TEST_F(OutboxTest, ChangesThatNoEventCarriesAreRefusedBeforeAnythingIsChanged) {
    signIn();
    const Id elif = addStudent({.firstName = "Elif", .schoolNo = "101"}).id;
    const Id payment = FinanceRepository().addPayment({elif, "2025-2026", 50'000, "NAKIT"}).id;
    const QStringList trail = auditTrail();

    EXPECT_EQ(
        messageOf([&] { StudentRepository().setActive(elif, false); }),
        "Çevrimdışı yönetim bilgisayarında öğrenci aktif veya pasif yapılamaz, çünkü bu değişiklik çağrı bilgisayarına aktarılamaz. İşlemi çağrı bilgisayarında yapın.");
    EXPECT_EQ(
        messageOf([&] { FinanceRepository().cancelPayment(payment); }),
        "Çevrimdışı yönetim bilgisayarında tahsilat iptal edilemez, çünkü iptal çağrı bilgisayarına aktarılamaz. Tahsilatı çağrı bilgisayarında iptal edin.");
    EXPECT_EQ(count("students WHERE is_active = 1"), 1);
    EXPECT_EQ(count("finance_payments WHERE is_cancelled = 0"), 1);
    EXPECT_EQ(auditTrail(), trail);
}

TEST_F(OutboxTest, EventsKeepTheirFormAndTheOrderOfTheirSavesWhenTheClockGoesBack) {
    Outbox::enqueueStudent({.schoolNo = " 42 ",
                            .firstName = " Elif",
                            .lastName = "Kaya",
                            .className = "3 ",
                            .updatedAt = Clock::now()});
    clock.advance(-1h);
    Outbox::enqueueFinanceAccount({.schoolNo = "42", .schoolYear = "2025-2026", .annualFeeCents = 100});
    Outbox::enqueueFinancePayment({.schoolNo = "42",
                                   .schoolYear = "2025-2026",
                                   .amountCents = 5,
                                   .receiptNo = "M-1",
                                   .paymentDate = "d"});

    QStringList events;
    for (Json event : Outbox::pendingPayloads()) {
        EXPECT_TRUE(matchesWhole(idOf(event), R"(17730\d{11}-\d{1,10})"));
        event["event_id"] = "";
        events << toJsonText(event).remove('"');
    }
    EXPECT_THAT(
        events,
        testing::ElementsAre(
            "{event_id:,event_type:STUDENT_UPSERT,school_no:42,first_name:Elif,last_name:Kaya,class_name:3,branch_name:null,guardian_name:null,guardian_phone:null,sibling_group:null,special_status_color:NONE,special_status_note:null,target_unit:ANA_CAGRI,pin:null,updated_at:2026-03-09T11:05:00.000Z}",
            "{event_id:,event_type:FINANCE_ACCOUNT_UPSERT,school_no:42,school_year:2025-2026,annual_fee_cents:100,discount_cents:0,sibling_discount_cents:0,scholarship_cents:0,payment_plan_json:,note:,updated_at:2026-03-09T10:05:00.000Z}",
            "{event_id:,event_type:FINANCE_PAYMENT_ADD,school_no:42,school_year:2025-2026,amount_cents:5,payment_method:,receipt_no:M-1,payer_name:,note:,payment_date:d}"));
    EXPECT_EQ(database().text("SELECT GROUP_CONCAT(entity_key, ' ') FROM offline_sync_outbox"),
              "42 42|2025-2026 42|M-1");
}

TEST_F(OutboxTest, ASettledEventStaysSettledAndADamagedOneHoldsUpNoOther) {
    for (const char* schoolNo : {"1", "2", "3", "4"})
        Outbox::enqueueStudent({.schoolNo = schoolNo});
    const std::vector<Json> events = Outbox::pendingPayloads();
    Outbox::markSynced(idOf(events[0]));
    Outbox::markConflict(idOf(events[1]), "Daha yeni.");
    SecretStore::write(keyOf(events[2]), "{yarım");
    for (const int index : {0, 1, 3})
        Outbox::markFailed(idOf(events[index]), Failure("Koptu."));

    EXPECT_EQ(Outbox::pendingPayloads(), std::vector<Json>(1, events[3]));
    EXPECT_EQ(Outbox::pendingCount(), 2);
    EXPECT_EQ(Outbox::errorCount(), 1);
    EXPECT_EQ(Outbox::conflictCount(), 1);
    EXPECT_FALSE(SecretStore::read(keyOf(events[0])));
    EXPECT_TRUE(SecretStore::read(keyOf(events[1])));
}

TEST_F(OutboxTest, APayloadWhoseRowIsRefusedIsRemoved) {
    database().execute("DROP TABLE offline_sync_outbox");
    EXPECT_THROW(Outbox::enqueueStudent({.schoolNo = "42", .pin = "1234"}), DatabaseError);
    EXPECT_THAT(QDir(os::secretStoreFolder()).entryList({"*.secret"}), testing::IsEmpty());
}

} // namespace
} // namespace merovia::test
