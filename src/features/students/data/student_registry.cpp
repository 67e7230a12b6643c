/*
 * Writes pupils and classes and finds them by school number or by level and branch, without
 * checking rights. An update starts from all columns of the pupil and drops those that lie beyond
 * the scope asked for.
 */
#include "features/students/data/student_registry.h"

#include "features/students/data/student_pin_repository.h"

namespace merovia {
namespace {

/// The narrowest scope that overwrites a column.
StudentScope scopeOf(std::string_view column) {
    // A column that is not listed counts as Basics, so a new column in Student::toColumns is
    // overwritten by even the narrowest update until it is entered here.
    static const std::map<std::string_view, StudentScope> beyondBasics = {
        {"sibling_group", StudentScope::Profile},
        {"special_status_color", StudentScope::Profile},
        {"special_status_note", StudentScope::Profile},
        {"target_unit", StudentScope::Profile},
        {"is_active", StudentScope::State},
        {"photo_path", StudentScope::Whole},
        {"created_at", StudentScope::Whole},
    };
    const auto found = beyondBasics.find(column);
    return found == beyondBasics.end() ? StudentScope::Basics : found->second;
}

} // namespace

RegisteredStudent StudentRegistry::registerStudent(const Student& student, const PinCredential& credential,
                                                   RegistrationSource source, const Timestamp& orderedAt) {
    return database().transaction([&] {
        const Id id = database().insert("students", student.toColumns());
        // Needs the id from the insert above. When the PIN is taken, the exception leaves the
        // transaction and takes the new pupil's row back with it.
        StudentPinRepository::store(id, credential, student.updatedAt);
        const FirstCardRequest request = {
            .studentId = id,
            .source = source,
            .time = orderedAt,
            .studentName = student.fullName(),
            .schoolNo = student.schoolNo,
            .classAndBranch = student.classAndBranch(),
        };
        return RegisteredStudent{id, StudentCardOrders::orderFirstCard(database(), request)};
    });
}

Id StudentRegistry::insertCopy(const Student& student) {
    return database().insert("students", student.toColumns());
}

bool StudentRegistry::update(const Student& student, StudentScope scope) {
    SqlColumns columns = student.toColumns();
    // Relies on the order of the enumerators. With Profile, target_unit stays in the list, while
    // is_active (State), photo_path and created_at (both Whole) are dropped and keep their stored
    // values.
    std::erase_if(columns, [scope](const SqlColumn& column) { return scopeOf(column.name) > scope; });
    return database().update("students", columns, "id = ?", {student.id}) == 1;
}

std::optional<Id> StudentRegistry::findIdBySchoolNo(const QString& schoolNo,
                                                    std::optional<Id> excludingStudentId) {
    // A blank number means none was given; searching for it could report pupils without a number
    // as duplicates of each other.
    if (isBlank(schoolNo))
        return std::nullopt;
    const SqlValues values = {schoolNo.trimmed(), excludingStudentId};
    // The index finds the usual, trimmed number; only old rows need the scan.
    if (const auto id =
            database().integer("SELECT id FROM students WHERE school_no = ? AND id IS NOT ?", values))
        return id;
    return database().integer("SELECT id FROM students WHERE TRIM(school_no) = ? AND id IS NOT ?", values);
}

std::optional<Timestamp> StudentRegistry::updatedAtOf(Id studentId) {
    return Timestamp::tryParse(
        database().text("SELECT updated_at FROM students WHERE id = ?", {studentId}).value_or(""));
}

Id StudentRegistry::findOrCreateClass(const QString& level, const QString& branch, const Timestamp& time) {
    // A stored branch " a " matches the argument "A". Only the stored texts are trimmed, so the
    // arguments must come without blanks around them, or a further class is inserted. When several
    // rows match, the lowest id is taken, so repeated calls agree.
    constexpr const char* sql =
        "SELECT id FROM school_classes WHERE TRIM(level) = ? AND UPPER(TRIM(branch)) = UPPER(?) ORDER BY id";
    if (const std::optional<Id> id = database().integer(sql, {level, branch}))
        return *id;
    return database().insert(
        "school_classes", {{"level", level}, {"branch", branch}, {"created_at", time}, {"updated_at", time}});
}

} // namespace merovia
