/*
 * Serves a day's attendance list and stores the marks sent back for a day. Both handlers check
 * their input before they ask for the caller's session and reach the repository. A bad date is
 * answered directly with 400, while a bad record throws a FormatError that leaves the handler and
 * is turned into a status by the dispatcher, according to what the route tells.
 */
#include "features/server/routes/attendance_routes.h"

#include "base/clock.h"
#include "features/attendance/data/attendance_repository.h"
#include "features/server/domain/request_fields.h"

namespace merovia::routes {
namespace {

Json rowJson(const DailyAttendanceRow& row) {
    return {{"id", row.id},
            {"school_no", row.schoolNo},
            {"first_name", row.firstName},
            {"last_name", row.lastName},
            {"level", row.level},
            {"branch", row.branch},
            {"status", row.status},
            {"note", row.note}};
}

// Throws on the first fault it finds. The status must be one of the keys in
// AttendanceStatus::all(), so free text never reaches the repository as a status.
AttendanceMark markOf(const Json& record) {
    if (!record.is_object())
        throw FormatError("Yoklama kaydı geçersiz.");
    const std::optional<Id> studentId = idField(record, "student_id");
    const QString status = textOf(member(record, "status"));
    if (!studentId || !hasKey(AttendanceStatus::all(), status))
        throw FormatError("Yoklama durumu geçersiz.");
    // Only a missing key keeps the stored note; null clears it.
    const OptionalText note =
        record.contains("note")
            ? OptionalText(trimmedText(record, "note", AttendanceMark::noteRule).value_or(""))
            : std::nullopt;
    // An absent note means the stored one stays, an empty one that it is cleared.
    return {*studentId, status, note};
}

} // namespace

ServerResponse attendanceRows(const ApiRequest& request) {
    // The trimmed date is what is checked, queried and echoed in the answer.
    const QString date = request.query("date").trimmed();
    if (!calendarDayOf(date))
        return ServerResponse::error(400, "Yoklama tarihi geçersiz.");
    const SessionContext session = request.callerSession();
    Json students = Json::array();
    for (const DailyAttendanceRow& row : AttendanceRepository(session).getDailyRows(date))
        students.push_back(rowJson(row));
    return ServerResponse::json({{"date", date}, {"students", std::move(students)}});
}

ServerResponse saveAttendance(const ApiRequest& request) {
    const Json body = request.jsonObject();
    const QString date = textOf(member(body, "date")).trimmed();
    const Json& records = member(body, "records");
    const std::optional<QDate> day = calendarDayOf(date);
    // Reading accepts any calendar day, but saving also needs a day within AttendanceDays around
    // today. The day is tested first because it is dereferenced in the next condition.
    if (!day || !AttendanceDays::around(Clock::today()).contains(*day) || !records.is_array())
        return ServerResponse::error(400, "Yoklama kayıtları geçersiz.");

    std::vector<AttendanceMark> marks;
    // All records are converted before the repository is called, so one bad record among thirty
    // rejects the whole request and none of the others is saved.
    std::ranges::transform(records, std::back_inserter(marks), markOf);
    const SessionContext session = request.callerSession();
    AttendanceRepository(session).saveDailyRows(date, marks, AttendanceRepository::Origin::Remote);
    return ServerResponse::ok();
}

} // namespace merovia::routes
