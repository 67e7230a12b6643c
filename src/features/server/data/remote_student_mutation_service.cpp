/*
 * Writes pupils from two sources: direct requests, which name an active class by its id, and
 * offline events, which carry class names and the time of the save. Each operation checks the
 * right to manage the school, validates the content and prepares the PIN before its transaction
 * starts, because hashing is slow. Inside the transaction come the checks that depend on stored
 * data, then StudentRegistry's write and the audit record. A PIN found to be taken is only noted
 * during preparation and refused when claim is called.
 */
#include "features/server/data/remote_student_mutation_service.h"

#include "base/clock.h"
#include "base/record_version.h"
#include "core/format/turkish_phone.h"
#include "features/school/data/admin_repository.h"
#include "features/server/data/processed_sync_events.h"
#include "features/server/domain/request_fields.h"
#include "features/students/data/student_pin_repository.h"
#include "features/students/data/student_pin_service.h"

namespace merovia {
namespace {

// A PIN is hashed, never stored; one that is not four digits fails there, as the form's does.
constexpr TextRule pinRule = {20};
// Bounds the text of the id; its value is checked in validatedValues.
constexpr TextRule classIdRule = {20};

// Passes the pupil's own id along, so that an update that keeps its number does not collide with
// itself. The number must be set, since it is dereferenced unchecked.
void ensureSchoolNumberAvailable(const Student& student) {
    if (StudentRegistry::findIdBySchoolNo(*student.schoolNo, student.id))
        throw FormatError("Bu okul numarası başka öğrencide kayıtlı.");
}

using Rules = StudentTextRules;

void readGuardian(const Json& body, Student& student) {
    student.guardianName = requiredText(body, "guardian_name", Rules::name);
    student.guardianPhone =
        TurkishPhoneNormalizer::normalize(requiredText(body, "guardian_phone", Rules::phone));
}

// A missing PIN becomes an empty text, which preparePin takes as "no PIN given".
QString pinOf(const Json& body) {
    return trimmedText(body, "pin", pinRule).value_or("");
}

/// The pupil as an offline PC saved them, dated in UTC as that save, but never after now.
Student studentOfEvent(const Json& event) {
    Student student = {
        .schoolNo = requiredText(event, "school_no", Rules::schoolNo),
        .firstName = requiredText(event, "first_name", Rules::name),
        .lastName = requiredText(event, "last_name", Rules::name),
        // A class is created from these when the school has none of that name, so they must be what the
        // class form would take.
        .className = requiredText(event, "class_name", ClassTextRules::level),
        .branchName = requiredText(event, "branch_name", ClassTextRules::branch),
        .siblingGroup = trimmedText(event, "sibling_group", Rules::familyCode),
        .specialStatusColor =
            trimmedText(event, "special_status_color", Rules::colorKey).value_or(StudentSpecialColors::none),
        .specialStatusNote = trimmedText(event, "special_status_note", Rules::note),
    };
    readGuardian(event, student);
    if (StudentSpecialColors::lacksNote(student.specialStatusColor, student.specialStatusNote))
        throw FormatError(StudentSpecialColors::missingNote);
    // A missing time becomes an empty text and so no timestamp, which the next check refuses.
    const std::optional<Timestamp> eventTime =
        Timestamp::tryParse(trimmedText(event, "updated_at", ProcessedSyncEvents::timeRule).value_or(""));
    // Comparing the number with its own digits finds any other character: "12a" gives "12", which
    // differs.
    if (digitsOf(*student.schoolNo) != student.schoolNo || !eventTime)
        throw FormatError("Çevrimdışı öğrenci kaydı geçersiz.");
    student.createdAt = student.updatedAt = ProcessedSyncEvents::changeTime(*eventTime, Clock::nowUtc());
    return student;
}

} // namespace

Json RemoteStudentMutationService::create(const Json& body) const {
    guard().requireManageSchool();
    const Student student = validatedValues(body);
    // The PIN is mandatory for a new pupil, so value() has one to return. No owner is passed, as
    // nobody holds this PIN legitimately yet.
    const PreparedPin pin = preparePin(requiredText(body, "pin", pinRule), std::nullopt).value();

    return database().transaction([&]() -> Json {
        // Comes before claim, so when both the number and the PIN are taken, the number is what
        // gets reported.
        ensureSchoolNumberAvailable(student);
        const RegisteredStudent registered = StudentRegistry::registerStudent(
            student, pin.claim(), RegistrationSource::Remote, student.updatedAt);
        audit({.action = "UZAKTAN_OGRENCI_EKLENDI",
               .category = "OGRENCI",
               .details = QString("Ogrenci=%1; Siparis=%2; PIN=DUREVIR_HASH")
                              .arg(registered.id)
                              .arg(registered.orderNo),
               .createdAt = student.updatedAt});
        return {{"student_id", registered.id}, {"order_no", registered.orderNo}};
    });
}

Json RemoteStudentMutationService::update(Id studentId, const Json& body) const {
    guard().requireManageSchool();
    Student student = validatedValues(body);
    student.id = studentId;
    // Passing the pupil's id lets them send their present PIN again without it counting as taken.
    const std::optional<PreparedPin> pin = preparePin(pinOf(body), studentId);
    const std::optional<ReadVersion> readVersion = ReadVersion::fromJson(body, "expected_updated_at");

    database().transaction([&] {
        // A pupil that is gone is told apart below, as before.
        const OptionalText stored =
            database().text("SELECT updated_at FROM students WHERE id = ?", {studentId});
        // The check is skipped when the client sent no version, and also when no time was found,
        // which includes a pupil that does not exist; changeStudent then throws for that one.
        if (readVersion && stored)
            readVersion->requireCurrent(stored);
        ensureSchoolNumberAvailable(student);
        changeStudent(student, StudentScope::Basics, pin);
        audit({.action = "UZAKTAN_OGRENCI_GUNCELLENDI",
               .category = "OGRENCI",
               .details = QString("Ogrenci=%1; PIN_Degisti=%2").arg(studentId).arg(boolText(pin.has_value())),
               .createdAt = student.updatedAt});
    });
    return {{"student_id", studentId}};
}

Json RemoteStudentMutationService::upsertOffline(const Json& body) const {
    guard().requireManageSchool();
    const QString eventId = requiredText(body, "event_id", ProcessedSyncEvents::eventIdRule);
    Student student = studentOfEvent(body);
    // This lookup serves only to exempt the pupil's own PIN. The id that is written to is looked
    // up again inside the transaction.
    const std::optional<PreparedPin> pin =
        preparePin(pinOf(body), StudentRegistry::findIdBySchoolNo(*student.schoolNo));
    const Timestamp now = Clock::nowUtc();

    return database().transaction([&]() -> Json {
        if (ProcessedSyncEvents::contains(eventId))
            return ProcessedSyncEvents::alreadyProcessed();
        // An event names its class by level and branch, so the local id has to be found, or the
        // class created, before the pupil can be stored.
        student.classId = StudentRegistry::findOrCreateClass(*student.className, *student.branchName, now);

        if (const std::optional<Id> storedId = StudentRegistry::findIdBySchoolNo(*student.schoolNo)) {
            // A pupil stored at 11:30 is left alone by an event of 11:00. Equal times, and a
            // stored time that lies after now, let the event win.
            if (ProcessedSyncEvents::isNewer(StudentRegistry::updatedAtOf(*storedId), student.updatedAt, now))
                return ProcessedSyncEvents::conflict("Çağrı bilgisayarındaki kayıt daha yeni.");
            student.id = *storedId;
            // The scope differs from the one in update: an event also carries the sibling group
            // and the special status, which direct requests do not read.
            changeStudent(student, StudentScope::Profile, pin);
        } else if (pin) {
            student.id =
                StudentRegistry::registerStudent(student, pin->claim(), RegistrationSource::OfflineSync, now)
                    .id;
        } else {
            // The exception leaves the event unrecorded, so it can still be applied when it comes
            // again with a PIN.
            throw FormatError("Yeni öğrenci için PIN bulunamadı.");
        }

        // Reached only after the pupil was written, and in the same transaction, so a recorded
        // event is one whose change is stored.
        ProcessedSyncEvents::add(eventId, now);
        audit({.action = "CEVRIMDISI_OGRENCI_ESLESTI",
               .category = "SENKRONIZASYON",
               .details =
                   QString("Ogrenci=%1; OkulNo=%2; Olay=%3").arg(student.id).arg(*student.schoolNo, eventId),
               .createdAt = now});
        return {{"ok", true}, {"student_id", student.id}};
    });
}

// Refusing here rather than in preparePin lets the earlier answers come first: an event already
// applied, or one in conflict, is answered as such even if its PIN is taken by now.
const PinCredential& RemoteStudentMutationService::PreparedPin::claim() const {
    if (isTaken)
        throw PinInUseError();
    return credential;
}

// Shared by create and update. It leaves the id unset, so update has to fill it in before the
// pupil is used.
Student RemoteStudentMutationService::validatedValues(const Json& body) const {
    Student student = {.schoolNo = requiredText(body, "school_no", Rules::schoolNo)};
    if (digitsOf(*student.schoolNo) != student.schoolNo)
        throw FormatError("Okul numarası yalnızca rakam olmalıdır.");

    // toLongLong gives 0 for text that is no number or is too large, so "abc" fails the check
    // below just as "0" and "-3" do.
    const Id classId = requiredText(body, "class_id", classIdRule).toLongLong();
    if (classId < 1)
        throw FormatError("Geçerli bir sınıf seçin.");
    // Only active classes are offered, so an update of a pupil whose class was closed has to
    // choose another one.
    const auto classes = AdminRepository(session()).getClasses(AdminRepository::Classes::OnlyActive);
    const auto chosen = std::ranges::find(classes, classId, &SchoolClass::id);
    if (chosen == classes.end())
        throw FormatError("Seçilen sınıf aktif değil.");
    student.classId = classId;
    // Level and branch are taken from the stored class, not from the request, so they cannot
    // disagree with classId.
    student.className = chosen->level;
    student.branchName = chosen->branch;

    student.firstName = requiredText(body, "first_name", Rules::name);
    student.lastName = requiredText(body, "last_name", Rules::name);
    readGuardian(body, student);
    // This one time also dates the audit record and a newly stored PIN.
    student.createdAt = student.updatedAt = Clock::now();
    return student;
}

std::optional<RemoteStudentMutationService::PreparedPin>
RemoteStudentMutationService::preparePin(const QString& pin, std::optional<Id> ownerId) const {
    // No PIN is a valid outcome: update then keeps the stored one, and upsertOffline accepts it
    // for a pupil who exists.
    if (pin.isEmpty())
        return std::nullopt;
    // Storing refuses a taken PIN too, but cannot see one that was stored under a pepper since lost.
    return PreparedPin{.credential = StudentPinService::createCredential(pin),
                       .isTaken = StudentPinRepository(session()).isPinInUse(pin, ownerId)};
}

// Call it inside a transaction. The pupil is written first, so an unknown id throws before a PIN
// is stored for it, and a taken PIN throws after the update, which the transaction then has to
// undo.
void RemoteStudentMutationService::changeStudent(const Student& student, StudentScope scope,
                                                 const std::optional<PreparedPin>& pin) {
    if (!StudentRegistry::update(student, scope))
        throw StateError("Öğrenci bulunamadı.");
    if (pin)
        StudentPinRepository::store(student.id, pin->claim(), student.updatedAt);
}

} // namespace merovia
