#include "features/school/domain/school_class.h"

#include "data/database/row.h"

namespace merovia {

SchoolClass SchoolClass::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .level = row.text("level"),
        .branch = row.text("branch"),
        .roomName = row.text("room_name"),
        .primaryTeacherId = row.optionalInteger("primary_teacher_id"),
        .isActive = row.flag("is_active", true),
        .teacherName = joinNonBlank({row.text("teacher_first_name"), row.text("teacher_last_name")}, " "),
        .studentCount = row.integer("student_count"),
    };
}

} // namespace merovia
