/*
 * Carries out the office's work on pupils: the right is checked before any pupil is read or
 * written, and the audit record of a change to a pupil is written inside the transaction of that
 * change. Inserts and updates go through StudentRegistry and StudentPinRepository, while
 * activation and deletion write to the table directly. Deletion first looks for records that must
 * outlast the pupil, and the photo clean-up follows a deactivation once its transaction has ended.
 */
#include "features/students/data/student_repository.h"

#include "base/clock.h"
#include "base/record_version.h"
#include "core/photos/photo_cleanup_service.h"
#include "core/photos/photo_storage_settings.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/students/data/student_pin_repository.h"
#include "features/students/data/student_queries.h"
#include "features/students/data/student_registry.h"

namespace merovia {
namespace {

const QString historyRefusal =
    "Öğrenciye bağlı çağrı, kart, ödeme veya geçmiş kayıtları var. Veri güvenliği için kalıcı silinemez; öğrenciyi pasife alın.";

/// Whether the pupil has money evidence or a history that its deletion would take with it. The schema
/// would delete these with the pupil, so they are refused here.
bool hasRecordsToKeep(Database& database, Id studentId) {
    return database.exists("SELECT 1 FROM finance_payment_proofs WHERE student_id = ?", {studentId}) ||
           database.exists("SELECT 1 FROM finance_accounts WHERE student_id = ?", {studentId}) ||
           database.exists("SELECT 1 FROM student_attendance WHERE student_id = ?", {studentId});
}

/// What the form writes back. The active state is not among them: the form keeps whatever it is now.
auto editableValuesOf(const Student& student) {
    // The tuple holds references, so it is of use only while the pupil lives. A further field that
    // the form edits has to be added here, or a change made to it meanwhile is overwritten
    // unnoticed. The time of the update is left out too, so setActive, which changes only that and
    // the active state, does not make an open form stale.
    return std::tie(student.schoolNo, student.firstName, student.lastName, student.classId, student.className,
                    student.branchName, student.photoPath, student.guardianName, student.guardianPhone,
                    student.siblingGroup, student.specialStatusColor, student.specialStatusNote,
                    student.targetUnit);
}

bool hasSameEditableValues(const Student& one, const Student& other) {
    return editableValuesOf(one) == editableValuesOf(other);
}

// Must run inside the caller's transaction: the card orders are deleted before the pupil, and only
// a rollback brings them back when the second step fails.
void deleteRows(Database& database, Id studentId) {
    if (database.exists("SELECT 1 FROM calls WHERE student_id = ?", {studentId}) ||
        database.exists("SELECT 1 FROM finance_payments WHERE student_id = ?", {studentId}) ||
        StudentCardOrders::hasAdvancedOrder(database, studentId))
        throw StateError(
            "Öğrenciye bağlı çağrı, ödeme veya ilerlemiş kart siparişi var. Veri güvenliği için kalıcı silinemez; öğrenciyi pasife alın.");
    if (hasRecordsToKeep(database, studentId))
        throw StateError(historyRefusal);

    try {
        StudentCardOrders::deleteAll(database, studentId);
        if (database.execute("DELETE FROM students WHERE id = ?", {studentId}) != 1)
            throw StateError("Öğrenci silinemedi veya kayıt bulunamadı.");
    } catch (const DatabaseError& error) {
        // A constraint that still blocks the deletion means that some other row refers to the
        // pupil, which is refused with the same message as a known history. Other database errors
        // pass through unchanged.
        if (!error.isConstraint())
            throw;
        throw StateError(historyRefusal);
    }
}

} // namespace

std::vector<Student> StudentRepository::getAll() const {
    guard().requireManageSchool();
    // SQLite has no TURKISH collation of its own, so it must be registered on the connection or
    // the statement fails.
    const std::string sql = "SELECT " + studentColumnsWithFacts + R"(
        FROM students s ORDER BY s.is_active DESC, s.first_name COLLATE TURKISH, s.last_name COLLATE TURKISH)";
    return database().query(sql, {}, Student::fromRow);
}

Id StudentRepository::insertWithPin(const Student& student, const PinCredential& credential) const {
    const AppUser actor = guard().requireManageSchool();
    const Timestamp now = Clock::now();
    // Encloses the transaction of registerStudent, so that a failing audit record also undoes the
    // pupil, the PIN and the card order. The time taken above dates the order and the audit
    // record, while the credential takes student.updatedAt.
    return database().transaction([&] {
        const RegisteredStudent registered =
            StudentRegistry::registerStudent(student, credential, RegistrationSource::Office, now);
        const QString details =
            QString("Ogrenci=%1; Siparis=%2; PIN=DUREVIR_HASH; Renk=%3")
                .arg(QString::number(registered.id), registered.orderNo, student.specialStatusColor);
        auditChange(actor, "OGRENCI_VE_KART_TALEBI_EKLENDI", details, now);
        return registered.id;
    });
}

void StudentRepository::updateWithOptionalPin(const Student& student,
                                              const std::optional<PinCredential>& credential,
                                              const std::optional<Student>& asRead) const {
    const AppUser actor = guard().requireManageSchool();
    if (student.id == 0)
        throw ArgumentError("Güncellenecek öğrencinin kimliği bulunamadı.");
    const Timestamp now = Clock::now();
    database().transaction([&] {
        // A pupil that is gone is told apart below, as before.
        const std::optional<Student> stored =
            database().queryOne("SELECT * FROM students WHERE id = ?", {student.id}, Student::fromRow);
        // Shares a transaction with the write below. If the guardian's phone was changed after the
        // form was opened, the save is refused; without asRead the last writer wins.
        if (asRead && stored && !hasSameEditableValues(*stored, *asRead))
            throw StaleRecordError();
        // Whether the pupil is active is changed elsewhere: by the list, or through the server while the form
        // was open. The form must not undo that with what it read when it opened.
        const std::optional<qint64> isActive =
            database().integer("SELECT is_active FROM students WHERE id = ?", {student.id});
        Student updated = student;
        // The fallback of 0 never reaches the table: without a stored value the next condition
        // throws before it calls update.
        updated.isActive = isActive.value_or(0) != 0;
        // Whole also writes the photo path and the time of creation, so the caller must pass a
        // fully loaded pupil, not just the edited fields. The time of the update comes from the
        // pupil as well, not from the clock reading above.
        if (!isActive || !StudentRegistry::update(updated, StudentScope::Whole))
            throw StateError("Öğrenci güncellenemedi.");
        // A PinInUseError from here undoes the update of the pupil too, so the form is saved
        // completely or not at all.
        if (credential)
            StudentPinRepository::store(student.id, *credential, now);
        const QString details = QString("Ogrenci=%1; PIN_Degisti=%2; Renk=%3")
                                    .arg(QString::number(student.id), boolText(credential.has_value()),
                                         student.specialStatusColor);
        auditChange(actor, "OGRENCI_GUNCELLENDI", details, now);
    });
}

void StudentRepository::setActive(Id studentId, bool isActive) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("öğrenci aktif veya pasif yapılamaz");
    const AppUser actor = guard().requireManageSchool();
    const Timestamp now = Clock::now();
    database().transaction([&] {
        // An unknown id changes no row, and the exception then keeps an audit record from being
        // written for it.
        if (database().update("students", {{"is_active", isActive}, {"updated_at", now}}, "id = ?",
                              {studentId}) != 1)
            throw StateError("Öğrenci durumu güncellenemedi.");
        auditChange(actor, isActive ? "OGRENCI_AKTIF" : "OGRENCI_PASIF", QString("Ogrenci=%1").arg(studentId),
                    now);
    });
    // Waits for the transaction to end, so that a deactivation that fails costs no photos. If the
    // clean-up itself throws, the pupil is already inactive.
    if (!isActive)
        cleanUpPhotosOfInactive(actor, studentId);
}

void StudentRepository::deletePermanently(Id studentId) const {
    // The call computer's next snapshot would bring the pupil back.
    OfflineSyncQueueService::refuseOnOfflineDevice("öğrenci kalıcı olarak silinemez");
    const AppUser actor = guard().requireManageSchool();
    // Only a pupil without calls can go, so there are no call photos to clean up afterwards.
    database().transaction([&] {
        // Throws when the pupil has to stay, so a refused deletion leaves no audit record.
        deleteRows(database(), studentId);
        auditChange(actor, "OGRENCI_KALICI_SILINDI", QString("Ogrenci=%1").arg(studentId), Clock::now());
    });
}

bool StudentRepository::schoolNumberExists(const QString& schoolNo,
                                           std::optional<Id> excludingStudentId) const {
    // Checked here because StudentRegistry checks no rights. A blank number is reported as not
    // existing.
    guard().requireManageSchool();
    return StudentRegistry::findIdBySchoolNo(schoolNo, excludingStudentId).has_value();
}

void StudentRepository::auditChange(const AppUser& actor, const QString& action, const QString& details,
                                    const Timestamp& time) const {
    audit({.action = action,
           .category = "OGRENCI",
           .details = details,
           .actorUsername = actor.username,
           .createdAt = time});
}

void StudentRepository::cleanUpPhotosOfInactive(const AppUser& actor, Id studentId) const {
    if (!PhotoStorageSettingsRepository(session()).load().deleteOnStudentDeactivate)
        return;
    const int deletedCount = PhotoCleanupService(session()).deleteForStudent(studentId);
    // Written even when no photo was deleted, so the count can be 0. The actor is passed in from
    // setActive, which has already checked the right.
    audit({
        .action = "PASIF_OGRENCI_FOTOGRAFLARI_TEMIZLENDI",
        .category = "FOTOGRAF",
        .details = QString("Ogrenci=%1; Silinen=%2").arg(studentId).arg(deletedCount),
        .actorUsername = actor.username,
    });
}

} // namespace merovia
