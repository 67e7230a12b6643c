/*
 * Gives the attendance statuses their display names and turns a joined query row into one pupil's
 * line of the register.
 */
#include "features/attendance/domain/attendance.h"

#include "data/database/row.h"

namespace merovia {

// The order matters: the attendance card sets its icons by index into this list.
const Vocabulary& AttendanceStatus::all() {
    static const Vocabulary statuses = {
        {present, "Geldi"},
        {absent, "Gelmedi"},
        {excused, "İzinli"},
        {late, "Geç kaldı"},
    };
    return statuses;
}

// Without a record for the day, the left join leaves `status` and `note` empty.
DailyAttendanceRow DailyAttendanceRow::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .schoolNo = row.optionalText("school_no"),
        .firstName = row.text("first_name"),
        .lastName = row.text("last_name"),
        .level = row.optionalText("level"),
        .branch = row.optionalText("branch"),
        .status = row.optionalText("status"),
        .note = row.optionalText("note"),
    };
}

} // namespace merovia
