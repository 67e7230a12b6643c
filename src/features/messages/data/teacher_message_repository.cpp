/*
 * Stores each message as one row plus one row per recipient, and reads them back as lists for the
 * administration and for a teacher. The recipient's row holds the read time and the reminders, so
 * marking a message read is what ends its reminders. Withdrawing changes only the message's row,
 * which takes it out of the teacher's list and the overdue pass but not out of the
 * administration's list. Sending and the overdue pass each run in a transaction, so their writes
 * stand or fall together.
 */
#include "features/messages/data/teacher_message_repository.h"

#include "base/clock.h"
#include "core/format/person_name.h"
#include "features/alerts/data/admin_alert_repository.h"
#include "features/calls/data/call_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

// Serves both as the least age of a message before its first reminder and as the least gap between
// two reminders.
constexpr auto reminderInterval = 300s;
constexpr auto unreadMessageLimit = 900s;
constexpr auto unansweredCallLimit = 300s;

QString readName(const Row& row) {
    return fullName(row.text("first_name"), row.text("last_name"));
}

TeacherMessage readMessage(const Row& row) {
    return {
        .id = row.integer("id"),
        .subject = row.text("subject"),
        .body = row.text("body"),
        .priority = row.text("priority"),
        .status = row.text("status"),
        .createdAt = row.text("created_at"),
    };
}

MessageReceipt readReceipt(const Row& row) {
    return {
        .readAt = row.optionalText("read_at"),
        .reminderCount = row.integer("reminder_count"),
        .lastRemindedAt = row.optionalText("last_reminded_at"),
    };
}

// The plain id column must be the teacher's. A query that also returns the message's id has to
// name that one message_id, as the reminder query does.
MessageTeacher readTeacher(const Row& row) {
    return {row.integer("id"), readName(row)};
}

struct DueReminder {
    Id messageId;
    QString sentAt;
    MessageTeacher teacher;

    static DueReminder fromRow(const Row& row) {
        return {row.integer("message_id"), row.text("created_at"), readTeacher(row)};
    }
};

// Answers how many recipients were reminded. With passes at the right moments, a message sent at
// 12:00 is first due at 12:05 and again at 12:10; from 12:15 a reminder also raises an alert. A
// later pass shifts the next reminder, since the gap counts from the last one given.
int remindOfUnreadMessages(Database& database, const Timestamp& now) {
    // The numbered parameter ?1 is bound once and used for both the sending time and the last
    // reminder. All rows are in the vector before the loop starts to update the same table.
    const std::vector<DueReminder> reminders = database.query(R"(
        SELECT r.message_id, m.created_at, t.id, t.first_name, t.last_name
        FROM teacher_messages m
        JOIN teacher_message_recipients r ON r.message_id = m.id
        JOIN staff_members t ON t.id = r.teacher_id
        WHERE m.status = 'AKTIF' AND r.read_at IS NULL AND m.created_at <= ?1
          AND (r.last_reminded_at IS NULL OR r.last_reminded_at <= ?1))",
                                                              {now - reminderInterval}, DueReminder::fromRow);

    for (const DueReminder& reminder : reminders) {
        database.execute(R"(
            UPDATE teacher_message_recipients SET reminder_count = reminder_count + 1, last_reminded_at = ?
            WHERE message_id = ? AND teacher_id = ?)",
                         {now, reminder.messageId, reminder.teacher.id});
        // Compares two texts, which works because times in one ISO form sort alphabetically as
        // they do in time. At exactly 900 seconds the message is no longer skipped.
        if (reminder.sentAt > (now - unreadMessageLimit).toIso())
            continue;
        const AlertContent alert = {
            .type = AlertTypes::unreadMessage,
            .title = reminder.teacher.name + " mesajı okumadı",
            .details = QString("Mesaj=%1;Ogretmen=%2").arg(reminder.messageId).arg(reminder.teacher.id),
        };
        // Reached again with each later reminder while the message stays unread. For message 7 and
        // teacher 3 the details read Mesaj=7;Ogretmen=3 each time.
        AdminAlertRepository::raiseUnlessOpen(alert, now);
    }
    return static_cast<int>(reminders.size());
}

// Answers how many calls are waiting, not how many alerts are new. Nothing is noted on the call,
// so one that stays unanswered is counted again on the next pass.
int alertOfUnansweredCalls(Database& database, const Timestamp& now) {
    const auto alertOf = [](const Row& row) {
        return AlertContent{
            .type = AlertTypes::unansweredCall,
            .title = readName(row) + " çağrısına öğretmen yanıt vermedi",
            .details = unansweredCallDetails(row.integer("id")),
        };
    };
    // The active condition is joined on as text and must use this query's alias c. The two bound
    // values belong to the two question marks before it.
    const std::vector<AlertContent> alerts =
        database.query(R"(
        SELECT c.id, s.first_name, s.last_name
        FROM calls c JOIN students s ON s.id = c.student_id
        WHERE c.status = ? AND c.created_at <= ? AND )" +
                           CallRepository::activeCondition("c"),
                       {CallStatus::displayed, now - unansweredCallLimit}, alertOf);
    for (const AlertContent& alert : alerts)
        AdminAlertRepository::raiseUnlessOpen(alert, now);
    return static_cast<int>(alerts.size());
}

} // namespace

Id TeacherMessageRepository::send(const TeacherMessageDraft& draft, std::optional<Id> senderUserId) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("öğretmen mesajı gönderilemez");
    // Checked before anything is written. Text of spaces alone counts as blank, and the priority
    // must be one of the known keys.
    if (isBlank(draft.subject) || isBlank(draft.body) || !hasKey(MessagePriorities::all(), draft.priority) ||
        draft.teacherIds.empty())
        throw ArgumentError("Başlık, mesaj, önem ve en az bir öğretmen gereklidir.");
    // One transaction, so a recipient that cannot be inserted takes the message with it and no
    // message is left with half its teachers. The status is not written here but left to the
    // table; the teacher's list and the reminders look for AKTIF.
    return database().transaction([&] {
        const Id messageId = database().insert("teacher_messages", {
                                                                       {"subject", draft.subject.trimmed()},
                                                                       {"body", draft.body.trimmed()},
                                                                       {"priority", draft.priority},
                                                                       {"sender_user_id", senderUserId},
                                                                       {"created_at", Clock::now()},
                                                                   });
        for (const Id teacherId : draft.teacherIds)
            database().insert("teacher_message_recipients",
                              {{"message_id", messageId}, {"teacher_id", teacherId}});
        return messageId;
    });
}

void TeacherMessageRepository::withdraw(Id messageId) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("öğretmen mesajı geri çekilemez");
    // The condition on the status keeps the first withdrawal time when the same message is
    // withdrawn twice.
    database().update("teacher_messages", {{"status", "GERI_CEKILDI"}, {"withdrawn_at", Clock::now()}},
                      "id = ? AND status = 'AKTIF'", {messageId});
}

std::vector<SentMessage> TeacherMessageRepository::adminMessages() const {
    const auto read = [](const Row& row) {
        return SentMessage{readMessage(row), row.integer("recipient_count"), row.integer("read_count")};
    };
    // The left join keeps a message without recipients, with both counts at 0. COUNT of read_at
    // passes over nulls, so three recipients of whom one has read give 3 and 1.
    return database().query(R"(
        SELECT m.*, COUNT(r.teacher_id) AS recipient_count, COUNT(r.read_at) AS read_count
        FROM teacher_messages m LEFT JOIN teacher_message_recipients r ON r.message_id = m.id
        GROUP BY m.id
        ORDER BY m.id DESC
        LIMIT 250)",
                            {}, read);
}

std::vector<MessageTeacher> TeacherMessageRepository::teachers() const {
    // The TURKISH collation is not built into SQL, so the connection must provide it or the query
    // fails.
    return database().query(R"(
        SELECT id, first_name, last_name FROM staff_members
        WHERE staff_type = 'OGRETMEN' AND is_active = 1
        ORDER BY first_name COLLATE TURKISH, last_name COLLATE TURKISH)",
                            {}, readTeacher);
}

std::vector<RecipientStatus> TeacherMessageRepository::recipientStatuses(Id messageId) const {
    const auto read = [](const Row& row) { return RecipientStatus{readTeacher(row), readReceipt(row)}; };
    // The first sort term is 0 for an unread and 1 for a read message, which puts the unread ones
    // on top; names decide within each group.
    return database().query(R"(
        SELECT t.id, t.first_name, t.last_name, r.read_at, r.reminder_count, r.last_reminded_at
        FROM teacher_message_recipients r JOIN staff_members t ON t.id = r.teacher_id
        WHERE r.message_id = ?
        ORDER BY r.read_at IS NOT NULL, t.first_name COLLATE TURKISH, t.last_name COLLATE TURKISH)",
                            {messageId}, read);
}

std::vector<ReceivedMessage> TeacherMessageRepository::messagesOf(Id teacherId) const {
    const auto read = [](const Row& row) { return ReceivedMessage{readMessage(row), readReceipt(row)}; };
    return database().query(R"(
        SELECT m.*, r.read_at, r.reminder_count, r.last_reminded_at
        FROM teacher_message_recipients r JOIN teacher_messages m ON m.id = r.message_id
        WHERE r.teacher_id = ? AND m.status = 'AKTIF'
        ORDER BY m.id DESC
        LIMIT 100)",
                            {teacherId}, read);
}

bool TeacherMessageRepository::markRead(Id messageId, Id teacherId) const {
    const Timestamp now = Clock::now();
    // Success is judged by the number of rows changed. A repeated call writes both times anew and
    // still answers true.
    return database().update("teacher_message_recipients", {{"delivered_at", now}, {"read_at", now}},
                             "message_id = ? AND teacher_id = ?", {messageId, teacherId}) == 1;
}

int TeacherMessageRepository::processOverdueMessages() const {
    // Taken once, so that reminders and call alerts are measured against the same moment.
    const Timestamp now = Clock::now();
    return database().transaction([&] {
        const int reminders = remindOfUnreadMessages(database(), now);
        return reminders + alertOfUnansweredCalls(database(), now);
    });
}

} // namespace merovia
