/*
 * Reads a day's register from the database and writes marks back to it. Reading joins the active
 * pupils with the records of one day. Writing checks the day first, then goes through the marks in
 * one transaction that also takes the audit entry. The origin of a save picks the SQL statement
 * and decides whether a missing pupil is skipped.
 */
#include "features/attendance/data/attendance_repository.h"

#include "base/clock.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

// REPLACE deletes the old row first, so `created_at` starts again with this save (?6 fills both
// times) and the old note is lost unless ?4 carries it.
constexpr const char* replaceRecord = R"(
    INSERT OR REPLACE INTO student_attendance
        (student_id, attendance_date, status, note, recorded_by_user_id, created_at, updated_at)
    VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6))";

// The upsert leaves `created_at` of an existing record as it was. Its conflict target needs a
// unique key on pupil and day.
constexpr const char* insertOrUpdateRecord = R"(
    INSERT INTO student_attendance
        (student_id, attendance_date, status, note, recorded_by_user_id, created_at, updated_at)
    VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)
    ON CONFLICT (student_id, attendance_date) DO UPDATE SET
        status = ?3, note = ?4, recorded_by_user_id = ?5, updated_at = ?6)";

// Has to run before the record is written: a mark without a note takes over the one that is stored
// at this moment.
OptionalText noteToStore(Database& database, const QString& dayKey, const AttendanceMark& mark) {
    if (mark.note)
        return nullIfBlank(mark.note);
    return database.text("SELECT note FROM student_attendance WHERE student_id = ? AND attendance_date = ?",
                         {mark.studentId, dayKey});
}

} // namespace

std::vector<DailyAttendanceRow> AttendanceRepository::getDailyRows(const QString& dayKey) const {
    guard().requireManageSchool();
    // The date stands in the join and not in WHERE, where it would drop the pupils who have no
    // record that day.
    constexpr const char* sql = R"(
        SELECT s.id, s.school_no, s.first_name, s.last_name, c.level, c.branch, a.status, a.note
        FROM students s
        LEFT JOIN school_classes c ON c.id = s.class_id
        LEFT JOIN student_attendance a ON a.student_id = s.id AND a.attendance_date = ?
        WHERE s.is_active = 1
        ORDER BY c.level COLLATE TURKISH, c.branch COLLATE TURKISH,
            s.first_name COLLATE TURKISH, s.last_name COLLATE TURKISH)";
    return database().query(sql, {dayKey}, DailyAttendanceRow::fromRow);
}

std::vector<Id> AttendanceRepository::saveDailyRows(const QString& dayKey,
                                                    const std::vector<AttendanceMark>& marks,
                                                    Origin origin) const {
    if (origin == Origin::Local)
        OfflineSyncQueueService::refuseOnOfflineDevice("devam kaydı yapılamaz");
    const AppUser recorder = guard().requireManageSchool();
    const Timestamp now = Clock::now();
    const std::optional<QDate> day = calendarDayOf(dayKey);
    // On 2026-03-09 the last day accepted is 2027-03-10, 366 days on.
    if (!day || !AttendanceDays::around(now.date()).contains(*day))
        throw ArgumentError("Yoklama tarihi geçersiz.");
    const bool isLocal = origin == Origin::Local;
    std::vector<Id> leftOut;
    database().transaction([&] {
        // Keeps the ids of an earlier run out of the answer, should the transaction run this body
        // more than once.
        leftOut.clear();
        for (const AttendanceMark& mark : marks) {
            if (!hasKey(AttendanceStatus::all(), mark.status))
                throw ArgumentError("Geçersiz devam durumu: " + mark.status);
            // Another window may have deleted a pupil of the open register; the rest of the day still counts.
            if (isLocal && !database().exists("SELECT 1 FROM students WHERE id = ?", {mark.studentId})) {
                leftOut.push_back(mark.studentId);
                continue;
            }
            const OptionalText note = noteToStore(database(), dayKey, mark);
            database().execute(isLocal ? replaceRecord : insertOrUpdateRecord,
                               {mark.studentId, dayKey, mark.status, note, recorder.id, now});
        }
        // Written in the same transaction as the marks. 30 marks with 2 left out are logged as 28.
        audit({
            .action = isLocal ? "GUNLUK_YOKLAMA_KAYDEDILDI" : "UZAK_YOKLAMA_KAYDEDILDI",
            .category = "DEVAM_TAKIP",
            .details = QString("Tarih=%1; OgrenciSayisi=%2")
                           .arg(dayKey, QString::number(marks.size() - leftOut.size())),
            .actorUsername = recorder.username,
            .createdAt = now,
        });
    });
    return leftOut;
}

} // namespace merovia
