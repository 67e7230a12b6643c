/*
 * Checks the queue in which an offline management computer keeps its changes for the call
 * computer. The environment variable MEROVIA_ROLE decides whether a computer is offline. Each
 * event has two halves: a row in offline_sync_outbox with its state, and a payload in SecretStore
 * under a key made from the event id. pendingPayloads() brings them together, and markSynced(),
 * markConflict() and markFailed() then record what became of an event. Changes that no event can
 * carry must be refused before they touch anything.
 */
#include "core/security/secret_store.h"
#include "data/application_paths.h"
#include "features/cards/data/card_order_repository.h"
#include "features/cards/services/card_order_dispatch_service.h"
#include "features/finance/data/finance_repository.h"
#include "features/finance/services/fee_desk.h"
#include "features/messages/data/teacher_message_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/school/data/admin_repository.h"
#include "features/students/data/student_repository.h"
#include "features/students/services/student_profile_photo_service.h"
#include "features/students/services/student_save_service.h"
#include "os/system.h"
#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using Outbox = OfflineSyncQueueService;

class OutboxTest : public SchoolTest {
protected:
    // Every test body starts on an offline computer; one that needs an ordinary computer has to
    // unset the variable itself.
    OutboxTest() { qputenv("MEROVIA_ROLE", "yonetim"); }

    static QString idOf(const Json& event) { return textOf(member(event, "event_id")); }
    // Lets a test reach the stored payload of an event, to damage it or to see whether it is still
    // there.
    static QString keyOf(const Json& event) { return "merovia_sync_payload_v1_" + idOf(event); }

    FakeClock clock;
};

TEST_F(OutboxTest, OnlyAnOfflinePcQueuesAndOnlyForAPupilWithASchoolNumber) {
    // The role is right here, so only the blank school number can keep the event out.
    Outbox::enqueueStudent({.schoolNo = "  "});
    // The role is compared exactly: empty, capitalised or padded values do not make a computer
    // offline. The school number is valid, so nothing else stops these events.
    for (const char* role : {"", "Yonetim", " yonetim "}) {
        qputenv("MEROVIA_ROLE", role);
        Outbox::enqueueStudent({.schoolNo = "42"});
    }
    EXPECT_EQ(count("offline_sync_outbox"), 0);
}

TEST_F(OutboxTest, ChangesThatNoEventCarriesAreRefusedBeforeAnythingIsChanged) {
    // The records below are made as on an ordinary computer, because several of these same calls
    // are refused once the role is set.
    qunsetenv("MEROVIA_ROLE");
    signIn();
    const Id classId = addClass();
    const Id teacherId = addTeacher();
    const Id elif = addStudent({.firstName = "Elif", .schoolNo = "101", .classId = classId}).id;
    const Id payment = FinanceRepository().addPayment({elif, "2025-2026", 50'000, "NAKIT"}).id;
    const Id orderId = CardOrderRepository().createReplacementOrder({elif, "KAYIP", 0, ""});
    const Id messageId =
        TeacherMessageRepository().send({"Toplantı", "Saat 15.00", "NORMAL", {teacherId}}, std::nullopt);
    // A real picture, so that the refusal and not an unreadable file is what stops the photo from
    // being stored.
    const QString portrait = drawPortrait(path("elif.jpg"), Qt::red);
    qputenv("MEROVIA_ROLE", "yonetim");
    // SQLite counts every row that this connection has inserted, updated or deleted since it was
    // opened. An equal figure afterwards shows that no refused call wrote to a table, whichever
    // table it would have been.
    const qint64 changes = database().integer("SELECT total_changes()").value();
    const QStringList trail = auditTrail();

    // Each entry pairs the words that the refusal must contain with the call that must be refused.
    // The calls run only in the loop below and capture by reference, so they use the records made
    // above.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"öğrenci aktif veya pasif yapılamaz", [&] { StudentRepository().setActive(elif, false); }},
        {"öğrenci kalıcı olarak silinemez", [&] { StudentRepository().deletePermanently(elif); }},
        {"öğrenci fotoğrafı değiştirilemez", [&] { StudentProfilePhotoService::store(portrait); }},
        {"tahsilat iptal edilemez", [&] { FinanceRepository().cancelPayment(payment); }},
        {"dekont kaydedilemez",
         [&] {
             FinanceRepository().submitPaymentProof(
                 "2025-2026", {elif, 100, QDate(2026, 3, 9), "TR-1", "dekont.pdf", "%PDF"});
         }},
        {"dekont onaylanamaz veya reddedilemez",
         [&] { FinanceRepository().reviewPaymentProof(1, ProofDecision::Approve); }},
        {"okul aile birliği kaydı eklenemez",
         [&] {
             FinanceRepository().addAssociationEntry("2025-2026",
                                                     {"cash_donation", "2026-03-09", 100, "Bağış"});
         }},
        {"sınıf kaydedilemez", [&] { AdminRepository().saveClass({.level = "4", .branch = "B"}); }},
        {"sınıf aktif veya pasif yapılamaz", [&] { AdminRepository().setClassActive(classId, false); }},
        {"personel kaydedilemez",
         [&] { AdminRepository().saveStaff({.firstName = "Ayşe", .lastName = "Demir", .pin = "1357"}); }},
        {"personel aktif veya pasif yapılamaz", [&] { AdminRepository().setStaffActive(teacherId, false); }},
        {"personel kalıcı olarak silinemez", [&] { AdminRepository().deleteStaffPermanently(teacherId); }},
        {"öğretmen mesajı gönderilemez",
         [&] {
             TeacherMessageRepository().send({"Servis", "Gecikecek", "NORMAL", {teacherId}}, std::nullopt);
         }},
        {"öğretmen mesajı geri çekilemez", [&] { TeacherMessageRepository().withdraw(messageId); }},
        {"yenileme kartı siparişi oluşturulamaz",
         [&] {
             CardOrderRepository().createReplacementOrder({elif, "HASARLI", 0, ""});
         }},
        {"kart siparişi değiştirilemez",
         [&] { CardOrderRepository().updateOrder(orderId, elif, {.cardUid = "04A1B2C3D4"}); }},
        {"kart siparişi firmaya gönderilemez",
         [&] { CardOrderDispatchService::prepareOrderMessage(orderId); }},
        {"kart siparişi firmaya gönderilemez",
         [&] { CardOrderDispatchService::confirmSent(orderId, "WHATSAPP"); }},
    };
    // The device has to be checked before the record is looked up: no payment proof with id 1 was
    // ever stored, and its approval must still give this message and not one about a missing
    // record.
    for (const auto& [change, action] : refused) {
        EXPECT_EQ(messageOf(action),
                  QString("Çevrimdışı yönetim bilgisayarında %1, çünkü bu değişiklik çağrı "
                          "bilgisayarına aktarılamaz. İşlemi çağrı bilgisayarında yapın.")
                      .arg(change));
    }
    EXPECT_EQ(database().integer("SELECT total_changes()").value(), changes);
    EXPECT_EQ(auditTrail(), trail);
    // A copied photo would not show in the database figures, so the folder is checked separately.
    EXPECT_EQ(QDir(ApplicationPaths::photosFolder("profiles")).entryList(QDir::Files).size(), 0);

    // What the sync carries goes on as before, and waits for the call computer.
    const FeeDesk desk("Okul", {.schoolNo = "101", .firstName = "Elif", .lastName = "Yılmaz"});
    Student edited = StudentRepository().getAll().front();
    // A changed phone number makes this an edit of a pupil who was added before the role was set.
    edited.guardianPhone = "+905321112233";
    EXPECT_FALSE(
        StudentSaveService::save({.student = edited, .previousPhotoPath = edited.photoPath}).failure);
    // A failure to queue is reported apart from the save itself, so it has to be checked by its
    // own field.
    EXPECT_FALSE(
        desk.saveAccount({.studentId = elif, .schoolYear = "2025-2026", .fees = {100'000}}).outboxFailure);
    EXPECT_FALSE(desk.takePayment({elif, "2025-2026", 25'000, "NAKIT"}).outboxFailure);
    // One event for each of the three saves. The pupil and the payment of 50'000 made before the
    // role was set have left none.
    EXPECT_EQ(database().text("SELECT GROUP_CONCAT(event_type, ' ') FROM offline_sync_outbox"),
              "STUDENT_UPSERT FINANCE_ACCOUNT_UPSERT FINANCE_PAYMENT_ADD");
}

TEST_F(OutboxTest, ASectionThatCanChangeNothingHereSaysSoOnlyOnAnOfflinePc) {
    EXPECT_EQ(
        Outbox::offlineDeviceNotice("devam kayıtları"),
        "Bu bilgisayar çevrimdışı çalışıyor: devam kayıtları çağrı bilgisayarına aktarılamadığı için burada "
        "yapılamaz. Bu işlemleri çağrı bilgisayarında yapın.");
    qunsetenv("MEROVIA_ROLE");
    // On an ordinary computer the notice is empty and the refusal does nothing, so callers can use
    // both without asking for the role first.
    EXPECT_EQ(Outbox::offlineDeviceNotice("devam kayıtları"), "");
    EXPECT_NO_THROW(Outbox::refuseOnOfflineDevice("devam kaydı yapılamaz"));
}

TEST_F(OutboxTest, EventsKeepTheirFormAndTheOrderOfTheirSavesWhenTheClockGoesBack) {
    // The padding of the number, the name and the class must be gone in the event: " 42 " becomes
    // 42 and "3 " becomes 3.
    Outbox::enqueueStudent({.schoolNo = " 42 ",
                            .firstName = " Elif",
                            .lastName = "Kaya",
                            .className = "3 ",
                            .updatedAt = Clock::now()});
    // The next events are stamped 10:05 UTC, an hour before the pupil's 11:05. Sorted by time, the
    // account and the payment would come ahead of the pupil they belong to; the order of the saves
    // must hold instead.
    clock.advance(-1h);
    Outbox::enqueueFinanceAccount({.schoolNo = "42", .schoolYear = "2025-2026", .annualFeeCents = 100});
    Outbox::enqueueFinancePayment({.schoolNo = "42",
                                   .schoolYear = "2025-2026",
                                   .amountCents = 5,
                                   .receiptNo = "M-1",
                                   .paymentDate = "d"});

    QStringList events;
    // Taken by value, because the id is blanked below.
    for (Json event : Outbox::pendingPayloads()) {
        // The id is checked by its pattern alone and then emptied, so that the rest of the event
        // can be compared as fixed text.
        EXPECT_TRUE(matchesWhole(idOf(event), R"(17730\d{11}-\d{1,10})"));
        event["event_id"] = "";
        events << toJsonText(event).remove('"');
    }
    // The order of the fields counts too. Details that were not given are null in a pupil's event
    // but empty text in the finance events, and updated_at is in UTC: 14:05 on the clock is
    // written as 11:05Z.
    EXPECT_THAT(
        events,
        testing::ElementsAre(
            "{event_id:,event_type:STUDENT_UPSERT,school_no:42,first_name:Elif,last_name:Kaya,class_name:3,branch_name:null,guardian_name:null,guardian_phone:null,sibling_group:null,special_status_color:NONE,special_status_note:null,target_unit:ANA_CAGRI,pin:null,updated_at:2026-03-09T11:05:00.000Z}",
            "{event_id:,event_type:FINANCE_ACCOUNT_UPSERT,school_no:42,school_year:2025-2026,annual_fee_cents:100,discount_cents:0,sibling_discount_cents:0,scholarship_cents:0,payment_plan_json:,note:,updated_at:2026-03-09T10:05:00.000Z}",
            "{event_id:,event_type:FINANCE_PAYMENT_ADD,school_no:42,school_year:2025-2026,amount_cents:5,payment_method:,receipt_no:M-1,payer_name:,note:,payment_date:d}"));
    // A pupil is keyed by school number, an account by number and year, a payment by number and
    // receipt.
    EXPECT_EQ(database().text("SELECT GROUP_CONCAT(entity_key, ' ') FROM offline_sync_outbox"),
              "42 42|2025-2026 42|M-1");
}

TEST_F(OutboxTest, ASettledEventStaysSettledAndADamagedOneHoldsUpNoOther) {
    for (const char* schoolNo : {"1", "2", "3", "4"})
        Outbox::enqueueStudent({.schoolNo = schoolNo});
    const std::vector<Json> events = Outbox::pendingPayloads();
    // Four events, four fates: the first is synced, the second is in conflict, the third gets a
    // payload that is not valid JSON, and the fourth only fails to be sent.
    Outbox::markSynced(idOf(events[0]));
    Outbox::markConflict(idOf(events[1]), "Daha yeni.");
    SecretStore::write(keyOf(events[2]), "{yarım");
    // A late failure report for the first two must not put them back in the queue.
    for (const int index : {0, 1, 3})
        Outbox::markFailed(idOf(events[index]), Failure("Koptu."));

    // The fourth event is still handed out after its failure, so it can be sent again, and the
    // damaged one before it is passed over without an exception.
    EXPECT_EQ(Outbox::pendingPayloads(), std::vector<Json>(1, events[3]));
    // The damaged event still counts as pending although its payload is not handed out.
    EXPECT_EQ(Outbox::pendingCount(), 2);
    EXPECT_EQ(Outbox::errorCount(), 1);
    EXPECT_EQ(Outbox::conflictCount(), 1);
    // A synced event needs its payload no longer; one in conflict keeps it.
    EXPECT_FALSE(SecretStore::read(keyOf(events[0])));
    EXPECT_TRUE(SecretStore::read(keyOf(events[1])));
}

TEST_F(OutboxTest, APayloadWhoseRowIsRefusedIsRemoved) {
    // Without its table the row cannot be written, while the secret store still works.
    database().execute("DROP TABLE offline_sync_outbox");
    EXPECT_THROW(Outbox::enqueueStudent({.schoolNo = "42", .pin = "1234"}), DatabaseError);
    // A payload left behind would keep the pupil's PIN on disk with no row leading to it.
    EXPECT_THAT(QDir(os::secretStoreFolder()).entryList({"*.secret"}), testing::IsEmpty());
}

} // namespace
} // namespace merovia::test
