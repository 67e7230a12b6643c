#pragma once

#include "core/security/repository.h"
#include "features/handover/domain/delivery.h"
#include "features/students/domain/student.h"

namespace merovia {

/// The person is not, or no longer, allowed to take that pupil.
class UnauthorizedRecipientError : public StateError {
public:
    UnauthorizedRecipientError() : StateError("Yetkisiz kişiye öğrenci teslim edilemez.") {}
};

/// Who may take a pupil home, and who did. Every operation needs the right to manage the school.
class StudentDeliveryRepository : public Repository {
public:
    using Repository::Repository;

    /// The active pupils, by name.
    std::vector<Student> students() const;

    /// The authorised ones first, then by name.
    std::vector<Guardian> guardians(Id studentId) const;

    /// A new person is authorised. Throws ArgumentError for a blank name.
    Id saveGuardian(Id studentId, const GuardianDraft& draft) const;

    void setGuardianAuthorization(Id guardianId, bool isAuthorized) const;

    /// Today's, newest first.
    std::vector<Delivery> dailyDeliveries() const;

    /// Also closes the pupil's active call and its alert. Throws UnauthorizedRecipientError.
    Id recordDelivery(Id studentId, Id guardianId) const;

    /// Calls each active pupil of the family who is not called yet, and answers how many those were.
    int callFamilyTogether(Id studentId) const;
};

} // namespace merovia
