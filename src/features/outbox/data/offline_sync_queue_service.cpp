/*
 * Queues the changes made on an offline management PC and tracks how each one fares. An event is
 * split in two: its payload goes to SecretStore under a key made from the event id, and its status
 * goes to a row of offline_sync_outbox. pendingPayloads brings the two together for sending, and
 * the outcome comes back through the mark methods. A synced event loses its payload, a failed one
 * stays pending, and a conflicting one leaves the pending set but is still listed by
 * unsettledEvents.
 */
#include "features/outbox/data/offline_sync_queue_service.h"

#include "base/clock.h"
#include "base/crypto.h"
#include "core/security/secret_store.h"
#include "data/database/database_service.h"

#include <QtEndian>

namespace merovia {
namespace {

// Waiting and failed events are pending and may still change status through a refusal. Conflicting
// and synced ones are closed to it.
constexpr const char* waiting = "BEKLIYOR";
constexpr const char* failed = "HATA";
constexpr const char* conflicting = "CAKISMA";
constexpr const char* synced = "ESLESTI";

Database& database() {
    return DatabaseService::instance().database();
}

QString payloadKey(const QString& eventId) {
    // Payloads already stored are found only by this exact prefix, so changing it would cut
    // pending rows off from their contents.
    return "merovia_sync_payload_v1_" + eventId;
}

QString newEventId(const Timestamp& time) {
    // The random number keeps events of the same moment apart: a time count of 1700000000000 and a
    // random 42 give "1700000000000-42".
    const auto random = qFromBigEndian<quint32>(crypto::randomBytes(4).constData());
    return QString("%1-%2").arg(time.sinceEpoch().count()).arg(random);
}

OptionalText trimmed(const OptionalText& text) {
    // Null stays null, while text of nothing but spaces becomes empty text.
    return text ? OptionalText(text->trimmed()) : std::nullopt;
}

/// What the three kinds of event have in common.
struct Envelope {
    const char* type;
    QString schoolNo;
    OptionalText subject; ///< what besides the pupil the event is about
    // Taken once, when the envelope is made, so the event id and created_at tell of the same
    // moment.
    Timestamp time = Clock::nowUtc();
};

// Shared end of the three public enqueue methods. It returns silently on any other PC and for a
// blank school number, before an id is made or anything is stored.
void enqueue(const Envelope& envelope, const Json& fields) {
    const QString schoolNo = envelope.schoolNo.trimmed();
    if (!OfflineSyncQueueService::isOfflineManagementDevice() || schoolNo.isEmpty())
        return;

    const QString eventId = newEventId(envelope.time);
    // School number 123 with subject 2024 gives "123|2024", and without a subject just "123".
    // hasUnsentStudentEvent relies on the second form to find a pupil.
    const QString entityKey = envelope.subject ? schoolNo + '|' + envelope.subject->trimmed() : schoolNo;
    Json payload = {{"event_id", eventId}, {"event_type", envelope.type}, {"school_no", schoolNo}};
    // A field with the same name as one of the three above would replace it, so the callers'
    // fields must not reuse those names.
    payload.update(fields);

    // The payload comes first, so that no row ever stands without one.
    SecretStore::write(payloadKey(eventId), toJsonText(payload));
    try {
        database().insert("offline_sync_outbox", {
                                                     {"event_id", eventId},
                                                     {"event_type", envelope.type},
                                                     {"entity_key", entityKey},
                                                     {"status", waiting},
                                                     {"created_at", envelope.time},
                                                 });
    } catch (...) {
        // Without a row nothing would ever lead to this payload again, so it is removed before the
        // error goes on to the caller.
        SecretStore::remove(payloadKey(eventId));
        throw;
    }
}

qint64 countForStatus(const char* status) {
    if (!OfflineSyncQueueService::isOfflineManagementDevice())
        return 0;
    // COUNT returns a number even when no row matches, so there is a value to take.
    return database().integer("SELECT COUNT(*) FROM offline_sync_outbox WHERE status = ?", {status}).value();
}

/// An event that is settled stays so, whatever a slower run has to say about it.
void recordRefusal(const QString& eventId, const char* status, const QString& reason) {
    // The status condition in the UPDATE does the guarding: once an event is synced or in
    // conflict, a late failure matches no row and changes neither its status, its attempts nor its
    // last error.
    database().execute(R"(
        UPDATE offline_sync_outbox SET status = ?, attempts = attempts + 1, last_error = ?
        WHERE event_id = ? AND status IN (?, ?))",
                       {status, reason, eventId, waiting, failed});
}

} // namespace

bool OfflineSyncQueueService::isOfflineManagementDevice() {
    // An unset variable reads as empty and so means any other PC. The comparison is exact,
    // including case.
    return qgetenv("MEROVIA_ROLE") == "yonetim";
}

void OfflineSyncQueueService::refuseOnOfflineDevice(const QString& refusedChange) {
    if (isOfflineManagementDevice())
        throw OfflineDeviceRefusal(
            QString(
                "Çevrimdışı yönetim bilgisayarında %1, çünkü bu değişiklik çağrı bilgisayarına aktarılamaz. "
                "İşlemi çağrı bilgisayarında yapın.")
                .arg(refusedChange));
}

QString OfflineSyncQueueService::offlineDeviceNotice(const QString& onlyThere) {
    if (!isOfflineManagementDevice())
        return {};
    return QString("Bu bilgisayar çevrimdışı çalışıyor: %1 çağrı bilgisayarına aktarılamadığı için burada "
                   "yapılamaz. Bu işlemleri çağrı bilgisayarında yapın.")
        .arg(onlyThere);
}

void OfflineSyncQueueService::enqueueStudent(const StudentSyncEvent& student) {
    // Optional texts keep the difference between null and empty, except the PIN, which is sent as
    // null when blank. The time is that of the pupil's record, turned into UTC, not that of the
    // queueing.
    const Json fields = {
        {"first_name", student.firstName.trimmed()},
        {"last_name", student.lastName.trimmed()},
        {"class_name", trimmed(student.className)},
        {"branch_name", trimmed(student.branchName)},
        {"guardian_name", trimmed(student.guardianName)},
        {"guardian_phone", trimmed(student.guardianPhone)},
        {"sibling_group", trimmed(student.siblingGroup)},
        {"special_status_color", student.specialStatusColor},
        {"special_status_note", trimmed(student.specialStatusNote)},
        {"target_unit", "ANA_CAGRI"},
        {"pin", nullIfBlank(student.pin)},
        {"updated_at", student.updatedAt.toUtc().toIso()},
    };
    enqueue({SyncEventType::studentUpsert, student.schoolNo, std::nullopt}, fields);
}

void OfflineSyncQueueService::enqueueFinanceAccount(const FinanceAccountSyncEvent& account) {
    // Made before the fields because updated_at takes its time from here. The school year is the
    // subject, so the accounts of one pupil in two years have different entity keys.
    const Envelope envelope = {SyncEventType::financeAccountUpsert, account.schoolNo, account.schoolYear};
    const Json fields = {
        {"school_year", account.schoolYear.trimmed()},
        {"annual_fee_cents", account.annualFeeCents},
        {"discount_cents", account.discountCents},
        {"sibling_discount_cents", account.siblingDiscountCents},
        {"scholarship_cents", account.scholarshipCents},
        {"payment_plan_json", account.paymentPlanJson.trimmed()},
        {"note", account.note.trimmed()},
        {"updated_at", envelope.time.toIso()},
    };
    enqueue(envelope, fields);
}

void OfflineSyncQueueService::enqueueFinancePayment(const FinancePaymentSyncEvent& payment) {
    const Json fields = {
        {"school_year", payment.schoolYear.trimmed()},
        {"amount_cents", payment.amountCents},
        {"payment_method", payment.paymentMethod.trimmed()},
        {"receipt_no", payment.receiptNo.trimmed()},
        {"payer_name", payment.payerName.trimmed()},
        {"note", payment.note.trimmed()},
        {"payment_date", payment.paymentDate},
    };
    // The receipt number as subject tells several payments of one pupil apart in the entity key.
    enqueue({SyncEventType::financePaymentAdd, payment.schoolNo, payment.receiptNo}, fields);
}

std::vector<Json> OfflineSyncQueueService::pendingPayloads() {
    if (!isOfflineManagementDevice())
        return {};
    // Rows are never deleted, so their order is the order of the saves, even when the clock was set back.
    const auto eventIds =
        database().query("SELECT event_id FROM offline_sync_outbox WHERE status IN (?, ?) ORDER BY rowid",
                         {waiting, failed}, [](const Row& row) { return row.text("event_id"); });
    std::vector<Json> payloads;
    for (const QString& eventId : eventIds) {
        // A missing payload reads as empty text, which is not valid JSON, so the event is skipped.
        // Its row keeps its status and still counts in pendingCount, which can therefore exceed
        // the size of this list.
        std::optional<Json> payload =
            tryParseJson(SecretStore::read(payloadKey(eventId)).value_or("").toUtf8());
        if (payload && payload->is_object())
            payloads.push_back(std::move(*payload));
    }
    return payloads;
}

bool OfflineSyncQueueService::hasUnsentStudentEvent(const QString& schoolNo) {
    // A failed event has been tried already, so only waiting ones match. The number is trimmed as
    // it was when the event was queued.
    return isOfflineManagementDevice() &&
           database().exists(
               "SELECT 1 FROM offline_sync_outbox WHERE event_type = ? AND entity_key = ? AND status = ?",
               {SyncEventType::studentUpsert, schoolNo.trimmed(), waiting});
}

std::vector<UnsettledSyncEvent> OfflineSyncQueueService::unsettledEvents() {
    if (!isOfflineManagementDevice())
        return {};
    return database().query(
        "SELECT event_type, entity_key, status, last_error FROM offline_sync_outbox WHERE status IN (?, ?) "
        "ORDER BY rowid",
        {conflicting, failed}, [](const Row& row) {
            // Only two statuses are selected, so an event that is not a conflict is a failed one.
            return UnsettledSyncEvent{
                .eventType = row.text("event_type"),
                .entityKey = row.text("entity_key"),
                .isConflict = row.text("status") == conflicting,
                .lastError = row.optionalText("last_error").value_or(""),
            };
        });
}

qint64 OfflineSyncQueueService::pendingCount() {
    // Failed events are counted here and in errorCount too, so the two must not be added up: three
    // waiting and two failed give 5 pending and 2 errors.
    return countForStatus(waiting) + countForStatus(failed);
}

qint64 OfflineSyncQueueService::errorCount() {
    return countForStatus(failed);
}

qint64 OfflineSyncQueueService::conflictCount() {
    return countForStatus(conflicting);
}

void OfflineSyncQueueService::markSynced(const QString& eventId) {
    // The row is settled before the payload goes. If the removal fails, the event is still not
    // sent again, whereas the other order could leave a pending row without contents. No status is
    // required, so a conflicting event can also become synced.
    database().update("offline_sync_outbox",
                      {{"status", synced}, {"synced_at", Clock::nowUtc()}, {"last_error", std::nullopt}},
                      "event_id = ?", {eventId});
    SecretStore::remove(payloadKey(eventId));
}

void OfflineSyncQueueService::markFailed(const QString& eventId, const Failure& failure) {
    // The event stays pending with its payload, so the next pendingPayloads returns it again.
    recordRefusal(eventId, failed, failure.message());
}

void OfflineSyncQueueService::markConflict(const QString& eventId, const QString& message) {
    // The event is no longer returned for sending, though its payload remains in the secret store.
    recordRefusal(eventId, conflicting, message);
}

} // namespace merovia
