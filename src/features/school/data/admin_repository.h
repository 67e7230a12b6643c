#pragma once

#include "core/security/repository.h"
#include "features/school/domain/school_class.h"
#include "features/school/domain/staff_member.h"

namespace merovia {

/// A class, or a staff card, that the school has already.
class DuplicateError : public StateError {
public:
    using StateError::StateError;
};

/// The school's classes and staff, with the codes and PINs by which teachers sign in.
class AdminRepository : public Repository {
public:
    using Repository::Repository;

    enum class Classes { All, OnlyActive };

    /// Active classes first, then by level and branch. The right to view reports is enough for this one.
    std::vector<SchoolClass> getClasses(Classes which = Classes::All) const;
    Id saveClass(const ClassDraft& draft) const;
    void setClassActive(Id id, bool isActive) const;

    /// Active ones first, then by name. A teacher without a valid login code is given one first.
    std::vector<StaffMember> getStaff(const QString& staffType) const;
    std::vector<StaffMember> getActiveTeachers() const;
    Id saveStaff(const StaffDraft& draft) const;
    void setStaffActive(Id id, bool isActive) const;
    void deleteStaffPermanently(Id id) const;

    OptionalText teacherLoginCode(Id id) const;

    /// Only a proposal: the code is not reserved.
    QString nextTeacherLoginCode() const;

private:
    struct ActiveSwitch;

    void setActive(const ActiveSwitch& subject, Id id, bool isActive) const;
};

} // namespace merovia
