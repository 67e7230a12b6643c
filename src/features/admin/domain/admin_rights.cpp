/*
 * Decides from the role, the kind of device and two flags read beforehand whether a section is
 * offered, without touching the database itself.
 */
#include "features/admin/domain/admin_rights.h"

namespace merovia {

bool AdminRights::allows(AdminRight right) const {
    switch (right) {
    case AdminRight::OfflineSync:
        return isOfflineDevice && AppRoles::canManageSchool(role);
    case AdminRight::School:
        return AppRoles::canManageSchool(role);
    case AdminRight::Reports:
        return AppRoles::canViewReports(role);
    case AdminRight::Finance:
        return canAccessFinance;
    case AdminRight::System:
        return AppRoles::canManageSystem(role);
    case AdminRight::UserAdministration:
        return canAdministerUsers;
    }
    // Only a value outside the enumeration gets here, and it is refused.
    return false;
}

} // namespace merovia
