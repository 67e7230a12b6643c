#include "features/finance/data/finance_access.h"

#include "features/auth/data/user_repository.h"

namespace merovia {

bool FinanceAccess::allows(const AppUser& user) {
    if (!user.isActive || !AppRoles::canManageFinance(user.role))
        return false;
    const bool isUnchanged = DatabaseService::instance().database().exists(
        "SELECT 1 FROM app_users WHERE id = ? AND role = ? AND is_active = 1 AND must_change_password IS NOT 1",
        {user.id, user.role});
    return isUnchanged && (user.role == AppRoles::founder || !UserRepository::hasFounder());
}

} // namespace merovia
