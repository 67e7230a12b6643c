/*
 * Saves the pupil form in a fixed order: the database row, then the sync event, then the removal
 * of a replaced portrait. save() runs each step through one guard that logs an exception instead
 * of passing it on, and it stops early only when the row itself was not stored. friendlyMessage()
 * turns a failure into words for the office, partly by its type and partly by searching its text,
 * so it depends on the wording of the errors it is given.
 */
#include "features/students/services/student_save_service.h"

#include "base/record_version.h"
#include "core/logging/runtime_log_service.h"
#include "data/database/database.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/students/data/student_pin_repository.h"
#include "features/students/data/student_pin_service.h"
#include "features/students/data/student_repository.h"

namespace merovia {
namespace {

constexpr const char* schoolNumberTaken = "Bu okul numarası başka bir öğrenci kaydında kullanılıyor.";

/// Never a name, a number or a PIN.
QString logDetailsOf(const Student& student) {
    // Of the school number only the trimmed length is logged: " 1234 " gives 4.
    return QString("Mod=%1; SinifId=%2; VeliBilgisi=%3; OkulNoUzunluk=%4")
        .arg(student.id == 0 ? "YENI" : "DUZENLEME",
             student.classId ? QString::number(*student.classId) : "YOK",
             boolText(!isBlank(student.guardianName)))
        .arg(student.schoolNo.value_or("").trimmed().size());
}

// Returns the id of the stored row or throws. The checks for the photo, the school number and the
// PIN come before the write, so a refusal by one of them changes nothing.
Id store(const StudentDraft& draft) {
    const Student& student = draft.student;
    const QString& pin = draft.pin;
    // No path and a blank path count as the same here, so an offline device is refused only when
    // the photo really differs.
    if (nullIfBlank(draft.previousPhotoPath) != nullIfBlank(student.photoPath))
        OfflineSyncQueueService::refuseOnOfflineDevice(StudentProfilePhotoService::offlineRefusal);
    const StudentRepository students;
    if (students.schoolNumberExists(student.schoolNo.value_or(""), student.id))
        throw StateError(schoolNumberTaken);
    if (StudentPinRepository().isPinInUse(pin, student.id))
        throw PinInUseError();

    const auto credential =
        pin.isEmpty() ? std::nullopt : std::optional(StudentPinService::createCredential(pin));
    // An id of 0 means a pupil who is not stored yet. Only such a pupil must have a PIN, so that
    // check waits until an edit has returned.
    if (student.id != 0) {
        students.updateWithOptionalPin(student, credential, draft.asRead);
        return student.id;
    }
    if (!credential)
        throw StateError("Yeni öğrenci için PIN zorunludur.");
    return students.insertWithPin(student, *credential);
}

// The event carries neither the row's id nor the photo. Its PIN is the typed text, which is empty
// when an edit leaves the PIN alone.
void enqueueForSync(const StudentDraft& draft) {
    const Student& student = draft.student;
    OfflineSyncQueueService::enqueueStudent({
        .schoolNo = student.schoolNo.value_or(""),
        .firstName = student.firstName,
        .lastName = student.lastName,
        .className = student.className,
        .branchName = student.branchName,
        .guardianName = student.guardianName,
        .guardianPhone = student.guardianPhone,
        .siblingGroup = student.siblingGroup,
        .specialStatusColor = student.specialStatusColor,
        .specialStatusNote = student.specialStatusNote,
        .pin = draft.pin,
        .updatedAt = student.updatedAt,
    });
}

// Runs last, once the row names the new photo. Done earlier, a failed save would leave a row that
// points to a deleted file.
void deleteReplacedPhoto(const StudentDraft& draft) {
    if (draft.previousPhotoPath != draft.student.photoPath)
        StudentProfilePhotoService::deleteIfManaged(draft.previousPhotoPath);
}

} // namespace

LoggedFailure LoggedFailure::current(const QString& category, const QString& details) {
    const Failure failure = Failure::current();
    return {failure, RuntimeLogService::writeError(category, failure, details)};
}

StudentSaveResult StudentSaveService::save(const StudentDraft& draft) {
    StudentSaveResult result;
    const auto attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            const LoggedFailure logged = LoggedFailure::current("OGRENCI_KAYIT", logDetailsOf(draft.student));
            // The first failure wins: when both the sync event and the photo removal fail, both
            // are logged, but the result holds the one from the sync event.
            result.failure = result.failure.value_or(logged);
        }
    };

    attempt([&] { result.studentId = store(draft); });
    if (!result.studentId)
        return result;
    // The row names the new file from here on. Without keep(), the last owner of the photo would
    // delete it.
    if (draft.newPhoto)
        draft.newPhoto->keep();
    attempt([&] { enqueueForSync(draft); });
    attempt([&] { deleteReplacedPhoto(draft); });
    return result;
}

QString StudentSaveService::friendlyMessage(const Failure& failure) {
    // A refusal of the database tells its table and column only in SQLite's own words.
    const std::optional<DatabaseError> refusal = failure.as<DatabaseError>();
    // Everything is lowered once, so the words searched for below must be in lower case. SQLite's
    // "UNIQUE constraint failed: students.school_no" is thus found by "students.school_no" and
    // reported as a school number in use.
    const QString text = (failure.message() + ' ' + (refusal ? refusal->detail() : QString())).toLower();
    // These refusals already explain themselves, and they return before a word in their text can
    // match one of the searches below.
    if (failure.is<OfflineDeviceRefusal>() || failure.is<StaleRecordError>())
        return failure.message();
    const bool isDuplicate = text.contains("unique");
    if (text.contains("okul numarası") || text.contains("students.school_no") ||
        (isDuplicate && text.contains("school_no")))
        return schoolNumberTaken;
    // The bare word "pin" is too short to prove anything, so it counts only together with
    // "unique".
    if (text.contains("4 haneli pin") || text.contains("pin_lookup_hash") ||
        (isDuplicate && text.contains("pin")))
        return PinInUseError().message();
    if (text.contains("foreign key"))
        return "Seçilen sınıf veya bağlı kayıt artık geçerli değil. Listeyi yenileyip tekrar deneyin.";
    if (refusal && refusal->isBusy())
        return refusal->message();
    if (text.contains("yetki") || text.contains("authorization") || failure.is<AuthorizationException>())
        return "Öğrenci kaydetme yetkisi bulunamadı. Yönetici oturumunu yenileyip tekrar deneyin.";
    return "Kayıt sırasında beklenmeyen bir hata oluştu. Ayrıntılar log dosyasına yazıldı.";
}

} // namespace merovia
