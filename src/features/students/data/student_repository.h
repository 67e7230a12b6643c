#pragma once

#include "core/security/repository.h"
#include "features/students/domain/pin_credential.h"
#include "features/students/domain/student.h"

namespace merovia {

/// The pupils as the office manages them. Every operation needs the right to manage the school, and every
/// change is audited.
class StudentRepository : public Repository {
public:
    using Repository::Repository;

    /// Active pupils first, then by name.
    std::vector<Student> getAll() const;

    /// Stores the pupil together with the PIN and the order of a first card.
    Id insertWithPin(const Student& student, const PinCredential& credential) const;

    /// Without a credential the stored PIN stays. Given the pupil as the editor read it, one whose stored
    /// values that the update writes have changed since then is refused with StaleRecordError.
    void updateWithOptionalPin(const Student& student, const std::optional<PinCredential>& credential,
                               const std::optional<Student>& asRead = std::nullopt) const;

    /// Deactivating also deletes the pupil's call photos where the school has asked for that.
    void setActive(Id studentId, bool isActive) const;

    /// Throws StateError for a pupil who has a history.
    void deletePermanently(Id studentId) const;

    bool schoolNumberExists(const QString& schoolNo,
                            std::optional<Id> excludingStudentId = std::nullopt) const;

private:
    void auditChange(const AppUser& actor, const QString& action, const QString& details,
                     const Timestamp& time) const;
    void cleanUpPhotosOfInactive(const AppUser& actor, Id studentId) const;
};

} // namespace merovia
