#include "features/auth/data/user_repository.h"

namespace merovia {

bool UserRepository::canAdministerUsers(const AppUser& user) const {
    if (!AppRoles::canManageUsers(user.role))
        return false;
    const auto live =
        database().queryOne("SELECT * FROM app_users WHERE id = ?", {user.id}, AppUser::fromRow);
    if (!live || !live->isActive || live->mustChangePassword ||
        live->passwordChangedAt != user.passwordChangedAt)
        return false;
    return live->role == AppRoles::founder || (live->role == AppRoles::director && !hasFounder());
}

AppUser UserRepository::requireUserAdministrator() const {
    AppUser user = guard().requireManageUsers();
    if (!canAdministerUsers(user))
        throw AuthorizationException(
            "MANAGE_USERS", "Kurucu hesabı tanımlandıktan sonra kullanıcı yetkilerini Kurucu yönetir.");
    return user;
}

bool UserRepository::hasFounder() {
    return database().exists("SELECT 1 FROM app_users WHERE role = ?", {AppRoles::founder});
}

} // namespace merovia
