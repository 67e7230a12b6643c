/*
 * Turns the role checks of AppRoles into exceptions. Each named check hands its predicate, code
 * and message to require, which first asks requireAuthenticated for the user and then tests the
 * role. Callers get back the user that was checked and can go on with it, even if the session
 * changes meanwhile.
 */
#include "core/security/authorization_guard.h"

namespace merovia {

// A session pinned to an earlier sign-in yields no user, and so fails here too.
AppUser AuthorizationGuard::requireAuthenticated() const {
    const std::optional<AppUser> user = session_->currentUser();
    if (!user || !user->isActive)
        throw AuthorizationException("AUTHENTICATED", "Bu işlem için aktif bir yönetim oturumu gereklidir.");
    return *user;
}

AppUser AuthorizationGuard::requireManageSchool() const {
    return require(AppRoles::canManageSchool, "MANAGE_SCHOOL",
                   "Bu işlem için müdür veya yönetici yetkisi gereklidir.");
}

AppUser AuthorizationGuard::requireManageUsers() const {
    return require(AppRoles::canManageUsers, "MANAGE_USERS",
                   "Bu işlem yalnızca müdür hesabıyla yapılabilir.");
}

AppUser AuthorizationGuard::requireManageSystem() const {
    return require(AppRoles::canManageSystem, "MANAGE_SYSTEM",
                   "Bu işlem için sistem yönetimi yetkisi gereklidir.");
}

AppUser AuthorizationGuard::requireManageFinance() const {
    return require(AppRoles::canManageFinance, "MANAGE_FINANCE",
                   "Bu işlem için mali işlemler yetkisi gereklidir.");
}

AppUser AuthorizationGuard::requireViewReports() const {
    return require(AppRoles::canViewReports, "VIEW_REPORTS",
                   "Bu işlem için rapor görüntüleme yetkisi gereklidir.");
}

// User 7 may act on account 7 with any role, but on account 8 only as founder or director.
AppUser AuthorizationGuard::requireSameUserOrManageUsers(Id userId) const {
    AppUser user = requireAuthenticated();
    if (user.id != userId && !AppRoles::canManageUsers(user.role))
        throw AuthorizationException("SELF_OR_MANAGE_USERS",
                                     "Başka bir kullanıcı hesabı üzerinde işlem yetkiniz yok.");
    return user;
}

// Without an active user the exception carries AUTHENTICATED, not the code given here, so callers
// can tell a missing sign-in from a missing right.
AppUser AuthorizationGuard::require(bool (*allows)(const QString&), const char* code,
                                    const char* message) const {
    AppUser user = requireAuthenticated();
    if (!allows(user.role))
        throw AuthorizationException(code, message);
    return user;
}

} // namespace merovia
