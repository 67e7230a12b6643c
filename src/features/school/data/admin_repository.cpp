#include "features/school/data/admin_repository.h"

#include "base/clock.h"
#include "core/format/card_uid.h"
#include "core/security/password_service.h"
#include "data/database/teacher_login_codes.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

constexpr const char* auditCategory = "OKUL_YONETIMI";

/// How a table's rows are stored, and what is said when that fails.
struct Table {
    const char* name;
    const char* uniqueColumn;
    const char* duplicateMessage;
    const char* missingMessage;
};

constexpr Table classTable = {"school_classes", "school_classes.level",
                              "Bu seviye ve şubeyle kayıtlı bir sınıf zaten var.", "Sınıf güncellenemedi."};
constexpr Table staffTable = {"staff_members", "staff_members.card_uid",
                              "Bu kart başka bir personelde kayıtlı.", "Personel güncellenemedi."};

/// Updates the row with that id, or inserts one when the id is 0.
Id store(Database& database, const Table& table, Id id, SqlColumns columns, const Timestamp& now) {
    columns.push_back({"updated_at", now});
    try {
        if (!id) {
            columns.push_back({"created_at", now});
            return database.insert(table.name, columns);
        }
        if (database.update(table.name, columns, "id = ?", {id}) != 1)
            throw StateError(table.missingMessage);
        return id;
    } catch (const DatabaseError& error) {
        if (error.isDuplicate(table.uniqueColumn))
            throw DuplicateError(table.duplicateMessage);
        throw;
    }
}

OptionalText validCodeOf(Database& database, Id teacherId) {
    const OptionalText code =
        database.text("SELECT remote_login_code FROM staff_members WHERE id = ? AND staff_type = ?",
                      {teacherId, StaffTypes::teacher});
    return code && isFourDigits(*code) ? code : std::nullopt;
}

/// A teacher keeps a valid code for good; a new one gets the code that the form showed if it is still free.
QString resolveTeacherLoginCode(Database& database, const StaffDraft& teacher) {
    const QString wish = teacher.teacherLoginCode.trimmed();
    if (teacher.id) {
        if (const OptionalText stored = validCodeOf(database, teacher.id))
            return *stored;
    } else if (isFourDigits(wish) &&
               !database.exists("SELECT 1 FROM staff_members WHERE remote_login_code = ?", {wish})) {
        return wish;
    }
    return TeacherLoginCodes(database).takeNext();
}

void ensureTeacherLoginCodes(Database& database) {
    database.transaction([&] {
        TeacherLoginCodes codes(database);
        const auto teachers = database.query("SELECT * FROM staff_members WHERE staff_type = ? ORDER BY id",
                                             {StaffTypes::teacher}, StaffMember::fromRow);
        for (const StaffMember& teacher : teachers) {
            if (!isFourDigits(teacher.loginCode.value_or("")))
                database.update("staff_members", {{"remote_login_code", codes.takeNext()}}, "id = ?",
                                {teacher.id});
        }
    });
}

/// The record of a teacher's new PIN, or none when the stored one stays. No teacher is left without a PIN.
std::optional<TeacherPinRecord> newPinOf(Database& database, const StaffDraft& teacher) {
    if (!isBlank(teacher.pin))
        return TeacherPinService::createRecord(teacher.pin.trimmed());
    if (!teacher.id)
        throw FormatError("Yeni öğretmen için 4 haneli PIN zorunludur.");
    if (!database.exists(
            "SELECT 1 FROM staff_members WHERE id = ? AND staff_type = ? AND remote_pin_hash <> ''",
            {teacher.id, StaffTypes::teacher}))
        throw FormatError("Bu öğretmen için 4 haneli uzaktan giriş PIN’i belirleyin.");
    return std::nullopt;
}

SqlColumns columnsOf(const StaffDraft& draft, const std::optional<TeacherPinRecord>& pin) {
    SqlColumns columns = {
        {"staff_type", draft.staffType},
        {"first_name", draft.firstName.trimmed()},
        {"last_name", draft.lastName.trimmed()},
        {"title", nullIfBlank(draft.title)},
        {"phone", nullIfBlank(draft.phone)},
        {"email", nullIfBlank(draft.email)},
        {"card_uid", nullIfBlank(normalizeCardUid(draft.cardUid))},
        {"assigned_unit", nullIfBlank(draft.assignedUnit)},
        {"is_active", draft.isActive},
    };
    if (pin) {
        columns.push_back({"remote_pin_hash", pin->hash});
        columns.push_back({"remote_pin_salt", pin->salt});
        columns.push_back({"remote_pin_iterations", pin->iterations});
        columns.push_back({"remote_failed_login_count", 0});
        columns.push_back({"remote_locked_until", std::nullopt});
    }
    return columns;
}

} // namespace

/// What differs between switching a class and switching a member of staff.
struct AdminRepository::ActiveSwitch {
    const char* table;
    const char* failure;
    const char* onAction;
    const char* offAction;
    const char* details;
};

std::vector<SchoolClass> AdminRepository::getClasses(Classes which) const {
    guard().requireViewReports();
    return database().query(R"(
        SELECT class.*, teacher.first_name AS teacher_first_name, teacher.last_name AS teacher_last_name,
               (SELECT COUNT(*) FROM students WHERE class_id = class.id) AS student_count
        FROM school_classes class
        LEFT JOIN staff_members teacher ON teacher.id = class.primary_teacher_id
        WHERE ? OR class.is_active = 1
        ORDER BY class.is_active DESC, class.level COLLATE TURKISH, class.branch COLLATE TURKISH)",
                            {which == Classes::All}, SchoolClass::fromRow);
}

Id AdminRepository::saveClass(const ClassDraft& draft) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("sınıf kaydedilemez");
    const AppUser user = guard().requireManageSchool();
    const Timestamp now = Clock::now();
    const QString level = draft.level.trimmed();
    const QString branch = draft.branch.trimmed().toUpper();
    const SqlColumns columns = {
        {"level", level},
        {"branch", branch},
        {"room_name", nullIfBlank(draft.roomName)},
        {"primary_teacher_id", draft.primaryTeacherId},
        {"is_active", draft.isActive},
    };
    return database().transaction([&] {
        const Id id = store(database(), classTable, draft.id, columns, now);
        // Its pupils keep the class's level and branch beside its id, for the desk's announcement and the
        // lists; a renamed class renames them too. Their own records are not changed by it, so their
        // `updated_at` stays.
        if (draft.id)
            database().execute("UPDATE students SET class_name = ?, branch_name = ? WHERE class_id = ?",
                               {level, branch, id});
        const QString details = QString("Sinif=%1; Seviye=%2; Sube=%3; Aktif=%4")
                                    .arg(QString::number(id), level, branch, boolText(draft.isActive));
        audit({draft.id ? "SINIF_GUNCELLENDI" : "SINIF_EKLENDI", auditCategory, details, user.username, now});
        return id;
    });
}

void AdminRepository::setClassActive(Id id, bool isActive) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("sınıf aktif veya pasif yapılamaz");
    setActive({.table = classTable.name,
               .failure = "Sınıf durumu güncellenemedi.",
               .onAction = "SINIF_AKTIF",
               .offAction = "SINIF_PASIF",
               .details = "Sinif=%1"},
              id, isActive);
}

std::vector<StaffMember> AdminRepository::getStaff(const QString& staffType) const {
    guard().requireManageSchool();
    if (staffType == StaffTypes::teacher)
        ensureTeacherLoginCodes(database());
    return database().query(R"(
        SELECT * FROM staff_members WHERE staff_type = ?
        ORDER BY is_active DESC, first_name COLLATE TURKISH, last_name COLLATE TURKISH)",
                            {staffType}, StaffMember::fromRow);
}

std::vector<StaffMember> AdminRepository::getActiveTeachers() const {
    guard().requireManageSchool();
    return database().query(R"(
        SELECT * FROM staff_members WHERE staff_type = ? AND is_active = 1
        ORDER BY first_name COLLATE TURKISH, last_name COLLATE TURKISH)",
                            {StaffTypes::teacher}, StaffMember::fromRow);
}

Id AdminRepository::saveStaff(const StaffDraft& draft) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("personel kaydedilemez");
    const AppUser user = guard().requireManageSchool();
    const Timestamp now = Clock::now();
    const bool isTeacher = draft.staffType == StaffTypes::teacher;
    const auto pin = isTeacher ? newPinOf(database(), draft) : std::nullopt;
    SqlColumns columns = columnsOf(draft, pin);
    return database().transaction([&] {
        if (isTeacher)
            columns.push_back({"remote_login_code", resolveTeacherLoginCode(database(), draft)});
        const Id id = store(database(), staffTable, draft.id, columns, now);
        const QString details =
            QString("Personel=%1; Tur=%2; Aktif=%3; UzaktanPinDegisti=%4")
                .arg(id)
                .arg(draft.staffType, boolText(draft.isActive), boolText(pin.has_value()));
        audit({draft.id ? "PERSONEL_GUNCELLENDI" : "PERSONEL_EKLENDI", auditCategory, details, user.username,
               now});
        return id;
    });
}

void AdminRepository::setStaffActive(Id id, bool isActive) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("personel aktif veya pasif yapılamaz");
    setActive({.table = staffTable.name,
               .failure = "Personel durumu güncellenemedi.",
               .onAction = "PERSONEL_AKTIF",
               .offAction = "PERSONEL_PASIF",
               .details = "Personel=%1"},
              id, isActive);
}

void AdminRepository::deleteStaffPermanently(Id id) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("personel kalıcı olarak silinemez");
    const AppUser user = guard().requireManageSchool();
    database().transaction([&] {
        if (database().exists("SELECT 1 FROM school_classes WHERE primary_teacher_id = ?", {id}))
            throw StateError("Öğretmen bir sınıfa atanmış. Önce sınıf öğretmeni atamasını kaldırın.");
        if (database().execute("DELETE FROM staff_members WHERE id = ?", {id}) != 1)
            throw StateError("Öğretmen silinemedi veya kayıt bulunamadı.");
        audit({"PERSONEL_KALICI_SILINDI", auditCategory, QString("Personel=%1").arg(id), user.username});
    });
}

OptionalText AdminRepository::teacherLoginCode(Id id) const {
    guard().requireManageSchool();
    return validCodeOf(database(), id);
}

QString AdminRepository::nextTeacherLoginCode() const {
    guard().requireManageSchool();
    return TeacherLoginCodes(database()).takeNext();
}

void AdminRepository::setActive(const ActiveSwitch& subject, Id id, bool isActive) const {
    const AppUser user = guard().requireManageSchool();
    const Timestamp now = Clock::now();
    database().transaction([&] {
        if (database().update(subject.table, {{"is_active", isActive}, {"updated_at", now}}, "id = ?",
                              {id}) != 1)
            throw StateError(subject.failure);
        audit({isActive ? subject.onAction : subject.offAction, auditCategory,
               QString(subject.details).arg(id), user.username, now});
    });
}

} // namespace merovia
