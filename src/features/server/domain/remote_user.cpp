/*
 * Represents a teacher without an account as a user whose id is the negated staff id, and reads
 * that sign back to tell such sessions from accounts. What is set in teacherUser must therefore
 * agree with the two functions after it.
 */
#include "features/server/domain/remote_user.h"

#include "base/clock.h"
#include "core/format/person_name.h"

namespace merovia {

// Staff member 12 becomes user -12, which cannot clash with a positive account id.
AppUser teacherUser(Id staffId, const QString& firstName, const QString& lastName) {
    const Timestamp now = Clock::now();
    return {
        .id = -staffId,
        .username = "teacher:" + QString::number(staffId),
        .displayName = fullName(firstName, lastName),
        .role = AppRoles::teacher,
        .createdAt = now,
        .updatedAt = now,
    };
}

bool isTeacherSession(const AppUser& user) {
    return user.role == AppRoles::teacher && user.id < 0;
}

// Negating again turns user -12 into staff member 12. An account with id 7 gives -7, which matches
// no staff member, so it sees no classes instead of those of staff member 7.
std::optional<Id> classTeacherOf(const AppUser& user) {
    return user.role == AppRoles::teacher ? std::optional(-user.id) : std::nullopt;
}

bool canUseRemote(const QString& role) {
    return AppRoles::canManageSchool(role) || role == AppRoles::teacher;
}

Json safeUser(const AppUser& user) {
    return {{"id", user.id},
            {"display_name", user.displayName},
            {"role", user.role},
            {"role_label", AppRoles::label(user.role)}};
}

} // namespace merovia
