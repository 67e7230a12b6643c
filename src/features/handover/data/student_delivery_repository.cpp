/*
 * Keeps the people who may collect a pupil, records each handover and calls siblings together.
 * Every public method checks the right to manage the school before it touches the data, and those
 * that write first refuse to run on an offline device. Recording a delivery also closes the
 * pupil's active call, in one transaction with the new row. Calling a family opens calls through
 * the call repository, which reports a pupil who already has one.
 */
#include "features/handover/data/student_delivery_repository.h"

#include "base/clock.h"
#include "features/alerts/data/admin_alert_repository.h"
#include "features/calls/data/call_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

// Runs inside the transaction of recordDelivery(), so the call, its alert and the delivery change
// together. All of them get the same time.
void completeCall(Id callId, const Timestamp& time) {
    const CallMove handedOver = {
        .status = CallStatus::delivered,
        .eventDetails = "Öğrenci yetkili teslim kişisine teslim edildi.",
        .acknowledges = false,
        .movedAt = time,
    };
    CallRepository().moveCall(callId, handedOver);
    AdminAlertRepository::resolveUnansweredCall(callId, time);
}

} // namespace

std::vector<Student> StudentDeliveryRepository::students() const {
    guard().requireManageSchool();
    return database().query(
        "SELECT * FROM students WHERE is_active = 1 ORDER BY first_name COLLATE TURKISH, last_name COLLATE TURKISH",
        {}, Student::fromRow);
}

std::vector<Guardian> StudentDeliveryRepository::guardians(Id studentId) const {
    guard().requireManageSchool();
    // People whose authorization was withdrawn are listed as well, after the authorized ones, so
    // that it can be given back.
    return database().query(
        "SELECT * FROM student_guardians WHERE student_id = ? ORDER BY is_authorized DESC, full_name COLLATE TURKISH",
        {studentId}, Guardian::fromRow);
}

Id StudentDeliveryRepository::saveGuardian(Id studentId, const GuardianDraft& draft) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("teslim kişisi eklenemez");
    guard().requireManageSchool();
    // Tests the name for blanks before it is trimmed for storing, so a name of blanks alone is
    // refused. Phone and relationship may be empty.
    if (isBlank(draft.fullName))
        throw ArgumentError("Teslim alacak kişinin adı zorunludur.");
    const Timestamp now = Clock::now();
    const SqlColumns columns = {
        {"student_id", studentId},
        {"full_name", draft.fullName.trimmed()},
        {"phone", draft.phone.trimmed()},
        {"relationship", draft.relationship.trimmed()},
        {"is_authorized", true},
        {"created_at", now},
        {"updated_at", now},
    };
    return database().insert("student_guardians", columns);
}

void StudentDeliveryRepository::setGuardianAuthorization(Id guardianId, bool isAuthorized) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("teslim kişisinin yetkisi değiştirilemez");
    guard().requireManageSchool();
    // The row is kept and just its flag changes. recordDelivery() reads the flag anew for each
    // handover, so a withdrawal counts from the next one.
    database().update("student_guardians", {{"is_authorized", isAuthorized}, {"updated_at", Clock::now()}},
                      "id = ?", {guardianId});
}

std::vector<Delivery> StudentDeliveryRepository::dailyDeliveries() const {
    guard().requireManageSchool();
    constexpr const char* sql = R"(
        SELECT d.*, s.first_name, s.last_name FROM student_deliveries d JOIN students s ON s.id = d.student_id
        WHERE d.delivered_at >= ? AND d.delivered_at < ?
        ORDER BY d.delivered_at DESC, d.id DESC)";
    // The range takes in midnight at its start and leaves out the one at its end, so a delivery at
    // exactly 00:00 belongs to one day. Deliveries of the same moment are ordered by id, the
    // newest first.
    const Timestamp midnight(Clock::today());
    return database().query(sql, {midnight, midnight + 24h}, Delivery::fromRow);
}

Id StudentDeliveryRepository::recordDelivery(Id studentId, Id guardianId) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("öğrenci teslimi kaydedilemez");
    const AppUser user = guard().requireManageSchool();
    return database().transaction([&] {
        // Read inside the transaction and by both ids, so a person registered for another pupil is
        // not found. An unknown and an unauthorized person lead to the same error, before anything
        // is written.
        const auto guardian =
            database().queryOne("SELECT * FROM student_guardians WHERE id = ? AND student_id = ?",
                                {guardianId, studentId}, Guardian::fromRow);
        if (!guardian || !guardian->isAuthorized)
            throw UnauthorizedRecipientError();

        const Timestamp now = Clock::now();
        // A pupil can be handed over without having been called. The delivery is then stored
        // without a call.
        const std::optional<Id> callId = CallRepository().findActiveCall(studentId);
        if (callId)
            completeCall(*callId, now);
        // Name and phone are copied into the delivery, so it still tells who came after the
        // person's own entry has changed.
        const SqlColumns columns = {
            {"student_id", studentId},
            {"guardian_id", guardianId},
            {"call_id", callId},
            {"delivered_by_user_id", user.id},
            {"recipient_name_snapshot", guardian->fullName},
            {"recipient_phone_snapshot", guardian->phone},
            {"verification_method", "YONETIM_ONAYI"},
            {"delivered_at", now},
        };
        return database().insert("student_deliveries", columns);
    });
}

// Answers how many calls were opened, not how many siblings there are: with three siblings, one of
// them already called, it is 2. It can be 0.
int StudentDeliveryRepository::callFamilyTogether(Id studentId) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("kardeşler birlikte çağrılamaz");
    guard().requireManageSchool();
    // Blank as the program trims, which SQL's TRIM does not do for a tab or a non-breaking blank.
    const OptionalText familyCode =
        database().text("SELECT sibling_group FROM students WHERE id = ?", {studentId});
    // A blank code must not reach the query, where it would match all active pupils whose code is
    // stored as the same blank text and call them as one family.
    const std::vector<Student> family =
        isBlank(familyCode)
            ? std::vector<Student>()
            : database().query("SELECT * FROM students WHERE is_active = 1 AND sibling_group = ?",
                               {familyCode}, Student::fromRow);
    // Counts active pupils with the same code, including the one asked for if active.
    if (family.size() < 2)
        throw StateError("Birlikte çağırmak için aynı aile koduna sahip en az iki öğrenci gerekir.");

    const Timestamp now = Clock::now();
    return database().transaction([&] {
        const CallRepository calls;
        int calledCount = 0;
        for (const Student& sibling : family) {
            // Caught for each sibling, so one open call does not keep the others from being
            // called. Any other exception leaves the loop and the transaction.
            try {
                calls.openCall({
                    .studentId = sibling.id,
                    .cardUid = "KARDES_GRUBU",
                    .sourceDevice = "YONETIM_KARDES",
                    .eventDetails = sibling.fullName() + " kardeşleriyle birlikte çağrıldı.",
                    .createdAt = now,
                });
                ++calledCount;
            } catch (const ActiveCallExistsException&) {
                // The sibling is already waited for.
            }
        }
        return calledCount;
    });
}

} // namespace merovia
