/*
 * Answers a remote caller's queries for pupils and calls, narrowed to a teacher's own classes
 * where the caller is one. The constructor settles the teacher's id once, and every query binds it
 * as ?1. The SQL is put together from the shared pieces at the top, with callCondition() choosing
 * how calls are found. The fromRow functions turn the rows into the structs handed out.
 */
#include "features/server/data/classroom_repository.h"

#include "features/calls/data/call_repository.h"
#include "features/server/domain/remote_user.h"

namespace merovia {
namespace {

// In every query here ?1 is the teacher's staff id, or NULL for a caller who sees the whole school.

// The cross joins keep the tables in this order.
const std::string fromCallsWithPupils = R"(
    FROM calls CROSS JOIN students ON students.id = calls.student_id
    LEFT JOIN school_classes ON school_classes.id = students.class_id)";

// With ?1 NULL every row passes. For a teacher, a pupil without a class drops out, because the
// left join leaves primary_teacher_id NULL and the comparison is then not true.
const std::string isVisible = "(?1 IS NULL OR school_classes.primary_teacher_id = ?1)";

// Ends inside its WHERE clause, so users can append " AND ..." or go straight on to the ordering.
// The left join keeps pupils without a class for callers who see the whole school.
const std::string selectPupils = R"(
    SELECT students.id, school_no, first_name, last_name, class_id, level, branch, guardian_name,
           guardian_phone, photo_path, students.is_active, students.updated_at
    FROM students LEFT JOIN school_classes ON school_classes.id = students.class_id
    WHERE )" + isVisible;

// Finds nothing when ?1 is NULL, so it may be used only once a teacher is known.
const std::string selectOwnPupilIds = R"(
    SELECT students.id FROM school_classes CROSS JOIN students ON students.class_id = school_classes.id
    WHERE school_classes.primary_teacher_id = ?1)";

QString classLabelOf(const Row& row) {
    // Level "5" and branch "A" give "5 / A"; a blank part is left out along with its separator.
    return joinNonBlank({row.text("level"), row.text("branch")}, " / ");
}

} // namespace

ListedPupil ListedPupil::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .schoolNo = row.optionalText("school_no"),
        .firstName = row.text("first_name"),
        .lastName = row.text("last_name"),
        .classId = row.optionalInteger("class_id"),
        .classLabel = classLabelOf(row),
        .guardianName = row.optionalText("guardian_name"),
        .guardianPhone = row.optionalText("guardian_phone"),
        .photoPath = nullIfBlank(row.optionalText("photo_path")),
        .isActive = row.flag("is_active"),
        .updatedAt = row.optionalText("updated_at"),
    };
}

// Tells only whether there is a photo and keeps its path back. The name is trimmed because the
// query puts a space between its parts even if one is empty.
PolledCall PolledCall::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .studentId = row.integer("student_id"),
        .studentName = row.text("student_name").trimmed(),
        .classLabel = classLabelOf(row),
        .calledAt = row.text("created_at"),
        .status = row.text("status"),
        .hasPupilPhoto = !isBlank(row.optionalText("photo_path")),
    };
}

ClassroomRepository::ClassroomRepository(const AppUser& caller) : teacherId_(classTeacherOf(caller)) {}

std::vector<ListedPupil> ClassroomRepository::pupils() const {
    // Active pupils come first, so if the limit cuts anything, it cuts inactive ones before them.
    const std::string order =
        " ORDER BY students.is_active DESC, first_name COLLATE TURKISH, last_name COLLATE TURKISH LIMIT 2000";
    return database().query(selectPupils + order, {teacherId_}, ListedPupil::fromRow);
}

// Gives nothing for an unknown, an inactive or another teacher's pupil, and the caller cannot tell
// these apart.
std::optional<ListedPupil> ClassroomRepository::findActivePupil(Id studentId) const {
    return database().queryOne(selectPupils + " AND students.id = ?2 AND students.is_active = 1",
                               {teacherId_, studentId}, ListedPupil::fromRow);
}

std::vector<PolledCall> ClassroomRepository::calls(const CallFilter& filter) const {
    const std::string columns = R"(
        SELECT calls.id, calls.student_id, first_name || ' ' || last_name AS student_name, level, branch,
               calls.created_at, calls.status, students.photo_path)";
    // Without onlyLatest, calls come oldest first, so a poller can go on from the last id it got.
    // With 150 visible calls after id 500, numbered 501 to 650, the first answer ends at 600 and
    // the next one starts at 601.
    const std::string order =
        filter.onlyLatest ? " ORDER BY calls.id DESC LIMIT 1" : " ORDER BY calls.id LIMIT 100";
    // isVisible must stay beside callCondition(), whose branch for active calls does not look at
    // the teacher at all.
    return database().query(columns + fromCallsWithPupils + " WHERE " + isVisible + " AND " +
                                callCondition(filter) + order,
                            {teacherId_, filter.afterId}, PolledCall::fromRow);
}

bool ClassroomRepository::hasCall(Id callId) const {
    return database().exists("SELECT 1" + fromCallsWithPupils + " WHERE calls.id = ?2 AND " + isVisible,
                             {teacherId_, callId});
}

/// The condition that leads to the wanted calls after ?2 by the shortest way. A teacher's are reached through
/// the pupils, since a quiet class's last call may lie a million rows back.
std::string ClassroomRepository::callCondition(const CallFilter& filter) const {
    // In SQLite the unary plus keeps this term from being answered through the id, so the search
    // goes by the active condition instead of walking all later calls.
    if (filter.onlyActive)
        return CallRepository::activeCondition() + " AND +calls.id > ?2";
    if (!teacherId_)
        return "calls.id > ?2";
    // Looks up one newest call for each own pupil. If two pupils' last calls are 120 and 95 and ?2
    // is 100, the list is 120 and NULL; NULL matches nothing, and calls() returns call 120.
    if (filter.onlyLatest)
        return "calls.id IN (SELECT (SELECT MAX(id) FROM calls WHERE student_id = own.id AND id > ?2) FROM (" +
               selectOwnPupilIds + ") own)";
    // The inner limit equals the one in calls() and takes the lowest ids too, so it loses nothing.
    // INDEXED BY makes the query fail if the index is missing, so renaming the index means
    // changing this line.
    return "calls.id IN (SELECT id FROM calls INDEXED BY index_calls_student_id WHERE student_id IN (" +
           selectOwnPupilIds + ") AND id > ?2 ORDER BY id LIMIT 100)";
}

} // namespace merovia
