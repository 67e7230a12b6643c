/*
 * Stores calls and moves them through their statuses, writing an event beside each change in the
 * same transaction. openCall() first expires the pupil's stale calls, then refuses if an active
 * one remains, and only then inserts. The two start-up repairs and that expiry share
 * repairCalls(), which takes a condition and the columns to set. The queries for active calls go
 * through activeCondition(), whose wording has to match the partial index made by ensureIndexes().
 */
#include "features/calls/data/call_repository.h"

#include "base/clock.h"

namespace merovia {
namespace {

// The comparison with this age is strict: a call opened at 07:00 is still kept at 19:00 sharp and
// closed from then on.
constexpr auto staleCallAge = 12h;
// Leaves alone a photo that may still be under way: for a call of 08:00:00 the repair gives up
// only after 08:05:00.
constexpr auto interruptedCaptureAge = 300s;

// SQLite uses a partial index only for a query that spells its condition out, so these are not bound.
const std::string hasActiveStatus =
    std::string("status IN ('") + CallStatus::displayed + "', '" + CallStatus::preparing + "')";

// The cross join keeps `calls` as the outer table.
const std::string selectQueueItems = R"(
    SELECT calls.id, calls.student_id, students.first_name || ' ' || students.last_name AS student_full_name,
           students.school_no, students.class_name, students.branch_name, calls.target_unit, calls.status,
           calls.created_at, calls.acknowledged_at, calls.completed_at
    FROM calls CROSS JOIN students ON students.id = calls.student_id
    WHERE (?1 = '' OR calls.target_unit = ?1) AND )";

Id idOf(const Row& row) {
    return row.integer("id");
}

void addEvent(Database& database, Id callId, const QString& type, const QString& details,
              const Timestamp& time) {
    database.insert("call_events",
                    {{"call_id", callId}, {"event_type", type}, {"details", details}, {"created_at", time}});
}

/// What a start-up repair does to each call that it finds.
struct Repair {
    SqlColumns columns;
    QString eventType;
    QString eventDetails;
};

// The condition is pasted into the SQL, so it must be fixed text from this code, with its data
// bound through values in the order of the placeholders.
int repairCalls(Database& database, const std::string& condition, const SqlValues& values,
                const Repair& repair) {
    return database.transaction([&] {
        // The ids are collected before anything is changed, since the update makes a call stop
        // meeting the condition. Each id then gets its own event, and their number is the answer.
        const std::vector<Id> callIds =
            database.query("SELECT id FROM calls WHERE " + condition, values, idOf);
        for (const Id callId : callIds) {
            database.update("calls", repair.columns, "id = ?", {callId});
            addEvent(database, callId, repair.eventType, repair.eventDetails, Clock::now());
        }
        return static_cast<int>(callIds.size());
    });
}

} // namespace

std::string CallRepository::activeCondition(const std::string& table) {
    // Given the statuses directly, the planner would walk the whole table in the order of an ORDER BY.
    return table + ".id IN (SELECT id FROM calls WHERE " + hasActiveStatus + ")";
}

void CallRepository::ensureIndexes() const {
    database().execute("CREATE INDEX IF NOT EXISTS index_calls_active ON calls (status) WHERE " +
                       hasActiveStatus);
    // The photo cleanup, which runs before every call photo, finds its rows by path.
    database().execute(
        "CREATE INDEX IF NOT EXISTS index_calls_photo_path ON calls (photo_path) WHERE photo_path IS NOT NULL");
}

Id CallRepository::openCall(const NewCall& call) const {
    if (call.studentId == 0)
        throw ArgumentError("Çağrı için öğrenci kimliği bulunamadı.");

    const Timestamp now = call.createdAt.value_or(Clock::now());
    return database().transaction([&] {
        // A call left open since yesterday no longer means that anybody waits for the pupil. The desk runs
        // for days, so the rule that closes such calls at start-up applies here first.
        expireStaleCalls(" AND student_id = ?", {call.studentId});
        // Comes after the expiry, so a call found here is recent enough to block a new one.
        // Sharing the transaction with the insert keeps the check and the new row together, and
        // the exception leaves before anything is inserted.
        if (const std::optional<Id> activeCall = findActiveCall(call.studentId))
            throw ActiveCallExistsException(*activeCall);

        // The unit is copied into the call, so a later change of the pupil's unit leaves this call
        // where it was sent. A missing or blank unit falls back to the general one.
        const OptionalText unit =
            database().text("SELECT target_unit FROM students WHERE id = ?", {call.studentId});
        const Id callId =
            database().insert("calls", {
                                           {"student_id", call.studentId},
                                           {"card_uid", call.cardUid},
                                           {"target_unit", nullIfBlank(unit).value_or("ANA_CAGRI")},
                                           {"status", CallStatus::displayed},
                                           {"source_device", call.sourceDevice},
                                           {"photo_status", PhotoStatus::waiting},
                                           {"created_at", now},
                                           {"displayed_at", now},
                                       });
        addEvent(database(), callId, CallStatus::displayed, call.eventDetails, now);
        return callId;
    });
}

Id CallRepository::createCall(const QString& accessMethod, const QString& cardUid,
                              const Student& student) const {
    return openCall({
        .studentId = student.id,
        .cardUid = cardUid,
        .sourceDevice = "WINDOWS_ANA",
        .eventDetails =
            QString("%1 çağrı ekranında gösterildi. Yöntem: %2.").arg(student.fullName(), accessMethod),
    });
}

std::vector<Student> CallRepository::getActiveFamily(const Student& student) const {
    const OptionalText familyCode = nullIfBlank(student.siblingGroup);
    if (!familyCode)
        return {student};
    // SQL's TRIM leaves a tab or a non-breaking blank at the end of a code, where the trimmed code above has
    // none, and would find no family at all, not even the pupil. The query only narrows the pupils down.
    std::vector<Student> family = database().query(
        "SELECT * FROM students WHERE instr(sibling_group, ?) > 0 AND is_active = 1 ORDER BY id",
        {*familyCode}, Student::fromRow);
    // The query also finds longer codes that merely contain this one: for "A1" it returns pupils
    // with "A12" too. Comparing the trimmed codes removes them and keeps "A1" followed by a tab.
    std::erase_if(family, [&familyCode](const Student& member) {
        return nullIfBlank(member.siblingGroup) != familyCode;
    });
    return family;
}

std::optional<Id> CallRepository::findActiveCall(Id studentId) const {
    return database().integer("SELECT id FROM calls WHERE student_id = ? AND " + activeCondition() +
                                  " ORDER BY created_at DESC, id DESC LIMIT 1",
                              {studentId});
}

// Reads the current status inside the transaction, so that the check and the update work on the
// same state. Expiry does not pass through here, because an expired status is no move target and
// would be refused.
void CallRepository::moveCall(Id callId, const CallMove& move) const {
    if (!CallStatus::isMoveTarget(move.status))
        throw ArgumentError("Geçersiz çağrı durumu: " + move.status);

    const Timestamp now = move.movedAt.value_or(Clock::now());
    const QString label = CallStatus::label(move.status);
    database().transaction([&] {
        const OptionalText current = database().text("SELECT status FROM calls WHERE id = ?", {callId});
        if (!current)
            throw StateError("Çağrı kaydı bulunamadı.");
        // Must come before the transition check, which rejects equal statuses: repeating
        // "delivered" would otherwise throw instead of doing nothing. No second event is written
        // either.
        if (*current == move.status)
            return;
        if (!CallStatus::canTransition(*current, move.status))
            throw StateError(
                QString("%1 durumundan %2 durumuna geçilemez.").arg(CallStatus::label(*current), label));

        SqlColumns columns = {{"status", move.status}};
        // Only a move that ends the call sets the completion time. From displayed to preparing it
        // stays empty; from preparing to delivered it is filled.
        if (!CallStatus::isActive(move.status))
            columns.push_back({"completed_at", now});
        if (database().update("calls", columns, "id = ?", {callId}) != 1)
            throw StateError("Çağrı durumu güncellenemedi.");
        // The condition keeps the first answer: a call acknowledged at 08:00 on its way to
        // preparing still says 08:00 when it is delivered at 08:10.
        if (move.acknowledges)
            database().update("calls", {{"acknowledged_at", now}}, "id = ? AND acknowledged_at IS NULL",
                              {callId});
        addEvent(database(), callId, move.status,
                 move.eventDetails.value_or(QString("Çağrı durumu %1 yapıldı.").arg(label)), now);
    });
}

void CallRepository::updatePhoto(Id callId, const QString& photoStatus, const QString& details,
                                 const OptionalText& photoPath) const {
    // Only the columns that have news are listed, so a missing path leaves a stored one in place,
    // and an earlier error message stays until another failure replaces it.
    SqlColumns columns = {{"photo_status", photoStatus}};
    if (photoPath)
        columns.push_back({"photo_path", photoPath});
    if (photoStatus == PhotoStatus::failed)
        columns.push_back({"error_message", "Kamera: " + details});

    database().transaction([&] {
        database().update("calls", columns, "id = ?", {callId});
        addEvent(database(), callId, "FOTOGRAF_" + photoStatus, details, Clock::now());
    });
}

std::vector<CallQueueItem> CallRepository::getActiveCalls(const QString& targetUnit) const {
    // A blank unit is trimmed to the empty text, which makes the first half of the unit condition
    // true for every call. The id settles the order of calls created at the same moment.
    return database().query(selectQueueItems + activeCondition() + " ORDER BY calls.created_at, calls.id",
                            {targetUnit.trimmed()}, CallQueueItem::fromRow);
}

std::vector<CallQueueItem> CallRepository::getRecentCalls(qint64 limit, const QString& targetUnit) const {
    // NOT applies to the whole IN test that follows, so this takes every status outside the two
    // active ones. The clamp turns 0 into 1 and 1000 into 500; it also matters because SQLite
    // reads a negative LIMIT as no limit.
    return database().query(selectQueueItems + "NOT " + hasActiveStatus +
                                " ORDER BY calls.created_at DESC, calls.id DESC LIMIT ?2",
                            {targetUnit.trimmed(), std::clamp<qint64>(limit, 1, 500)},
                            CallQueueItem::fromRow);
}

int CallRepository::recoverStaleActiveCalls() const {
    return expireStaleCalls("", {});
}

int CallRepository::expireStaleCalls(const std::string& condition, const SqlValues& values) const {
    const Timestamp now = Clock::now();
    const Repair expire = {
        .columns = {{"status", CallStatus::expired}, {"completed_at", now}},
        .eventType = CallStatus::expired,
        .eventDetails = "12 saatten eski açık çağrı başlangıç bakımında kapatıldı.",
    };
    SqlValues boundValues = values;
    // The cutoff goes last because its placeholder stands behind those of the added condition. For
    // openCall() the bound values are the pupil's id and then the time 12 hours ago; swapped, each
    // would be compared with the wrong column.
    boundValues.push_back(now - staleCallAge);
    return repairCalls(database(), activeCondition() + condition + " AND created_at < ?", boundValues,
                       expire);
}

int CallRepository::recoverInterruptedPhotoCaptures() const {
    const Repair giveUp = {
        .columns = {{"photo_status", PhotoStatus::failed},
                    {"error_message",
                     "Kamera: Uygulama kapanması veya kesinti nedeniyle fotoğraf işlemi tamamlanamadı."}},
        .eventType = "FOTOGRAF_BASARISIZ",
        .eventDetails = "Yarım kalan fotoğraf işlemi başlangıçta toparlandı.",
    };
    // Nearly every call is that old: the plus keeps the planner from reaching them all through the index.
    return repairCalls(database(), "photo_path IS NULL AND photo_status IN (?, ?) AND +created_at < ?",
                       {PhotoStatus::waiting, PhotoStatus::capturing, Clock::now() - interruptedCaptureAge},
                       giveUp);
}

} // namespace merovia
