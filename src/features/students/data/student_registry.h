#pragma once

#include "core/security/repository.h"
#include "features/cards/data/student_card_orders.h"
#include "features/students/domain/pin_credential.h"
#include "features/students/domain/student.h"

namespace merovia {

/// How much of a stored pupil an update overwrites. Each scope takes in the ones before it.
enum class StudentScope {
    Basics,  ///< school number, names, class, guardian and the time of the update
    Profile, ///< family code, special status and target unit
    State,   ///< whether the pupil is active
    Whole,   ///< the photo and the time of creation
};

struct RegisteredStudent {
    Id id = 0;
    QString orderNo;
};

/// The writes to pupils that the office, the server and the sync share. Each joins the caller's transaction;
/// rights and audit records are the caller's business.
class StudentRegistry : public Repository {
public:
    /// Stores a new pupil with the PIN, the order of a first card and its notification, all or nothing. The
    /// credential is dated as the record is, the order at `orderedAt`. Throws PinInUseError.
    static RegisteredStudent registerStudent(const Student& student, const PinCredential& credential,
                                             RegistrationSource source, const Timestamp& orderedAt);

    /// Stores the row alone, as the copy of a pupil who was registered on another computer.
    static Id insertCopy(const Student& student);

    /// False when no pupil has the record's id.
    [[nodiscard]] static bool update(const Student& student, StudentScope scope);

    /// The pupil other than that one whose school number is this one, blanks around either aside.
    static std::optional<Id> findIdBySchoolNo(const QString& schoolNo,
                                              std::optional<Id> excludingStudentId = std::nullopt);

    /// None for an unknown pupil and for a stored time that cannot be read.
    static std::optional<Timestamp> updatedAtOf(Id studentId);

    /// The class, active or not, that another computer means by these texts. It is made when there is none.
    static Id findOrCreateClass(const QString& level, const QString& branch, const Timestamp& time);
};

} // namespace merovia
