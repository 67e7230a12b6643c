#include "support/school_data.h"

#include "base/clock.h"
#include "core/format/card_uid.h"
#include "data/database/database_service.h"
#include "data/database/teacher_login_codes.h"
#include "features/students/services/student_pin_service.h"

namespace merovia::test {
namespace {

Database& database() {
    return DatabaseService::instance().database();
}

QString nextSchoolNo() {
    return QString::number(101 + database().integer("SELECT MAX(id) FROM students").value_or(0));
}

void addPin(Id studentId, const QString& pin) {
    const PinCredential credential = StudentPinService::createCredential(pin);
    const SqlColumns columns = {
        {"student_id", studentId},
        {"pin_lookup_hash", credential.key.lookupHash()},
        {"pin_verify_hash", credential.verifier.hash},
        {"pin_salt", credential.verifier.salt},
        {"updated_at", Clock::now()},
    };
    database().insert("student_pin_credentials", columns);
}

} // namespace

AppUser addAccount(const AccountData& account, const PasswordRecord& password) {
    const Timestamp now = Clock::now();
    const Id id = database().insert("app_users", {
                                                     {"username", account.username},
                                                     {"display_name", account.displayName},
                                                     {"role", account.role},
                                                     {"password_hash", password.hash},
                                                     {"password_salt", password.salt},
                                                     {"password_changed_at", now},
                                                     {"created_at", now},
                                                     {"updated_at", now},
                                                 });
    return database().queryOne("SELECT * FROM app_users WHERE id = ?", {id}, AppUser::fromRow).value();
}

Id addTeacher(const TeacherData& teacher) {
    SqlColumns columns = {
        {"staff_type", "OGRETMEN"},
        {"first_name", teacher.firstName},
        {"last_name", teacher.lastName},
        {"title", "Sınıf Öğretmeni"},
        {"remote_login_code",
         teacher.loginCode ? *teacher.loginCode : TeacherLoginCodes(database()).takeNext()},
        {"is_active", teacher.isActive},
        {"created_at", Clock::now()},
        {"updated_at", Clock::now()},
    };
    if (teacher.pin) {
        const TeacherPinRecord record = TeacherPinService::createRecord(*teacher.pin);
        columns.push_back({"remote_pin_hash", record.hash});
        columns.push_back({"remote_pin_salt", record.salt});
        columns.push_back({"remote_pin_iterations", record.iterations});
    }
    return database().insert("staff_members", columns);
}

Id addClass(const ClassData& schoolClass) {
    const SqlColumns columns = {
        {"level", schoolClass.level},
        {"branch", schoolClass.branch},
        {"primary_teacher_id", schoolClass.teacherId},
        {"is_active", schoolClass.isActive},
        {"created_at", Clock::now()},
        {"updated_at", Clock::now()},
    };
    return database().insert("school_classes", columns);
}

Student addStudent(const StudentData& student) {
    const Student record = {
        .schoolNo = student.schoolNo ? *student.schoolNo : nextSchoolNo(),
        .firstName = student.firstName,
        .lastName = student.lastName,
        .classId = student.classId,
        .className = database().text("SELECT level FROM school_classes WHERE id = ?", {student.classId}),
        .branchName = database().text("SELECT branch FROM school_classes WHERE id = ?", {student.classId}),
        .photoPath = student.photoPath,
        .guardianName = student.guardianName,
        .guardianPhone = student.guardianPhone,
        .siblingGroup = student.familyCode,
        .specialStatusColor = student.specialStatusColor,
        .specialStatusNote = student.specialStatusNote,
        .isActive = student.isActive,
        .createdAt = Clock::now(),
        .updatedAt = Clock::now(),
    };
    const Id id = database().insert("students", record.toColumns());
    if (student.pin)
        addPin(id, *student.pin);
    if (student.cardUid) {
        const SqlColumns card = {
            {"student_id", id},
            {"card_uid", normalizeCardUid(*student.cardUid)},
            {"created_at", Clock::now()},
        };
        database().insert("cards", card);
    }
    return database().queryOne("SELECT * FROM students WHERE id = ?", {id}, Student::fromRow).value();
}

Id addCall(Id studentId, const CallData& call) {
    const Timestamp createdAt = call.createdAt.value_or(Clock::now());
    const SqlColumns columns = {
        {"student_id", studentId},
        {"card_uid", call.cardUid},
        {"target_unit", Student::defaultTargetUnit},
        {"status", call.status},
        {"photo_path", call.photoPath},
        {"photo_status", call.photoStatus},
        {"created_at", createdAt},
        {"displayed_at", createdAt},
    };
    return database().insert("calls", columns);
}

} // namespace merovia::test
