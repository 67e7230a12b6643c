#pragma once

#include "core/security/app_roles.h"

namespace merovia {

/// What it takes to be offered a section. The section's repository checks again, whatever was offered.
enum class AdminRight { OfflineSync, School, Reports, Finance, System, UserAdministration };

/// What decides which sections a session is offered.
struct AdminRights {
    QString role;
    bool isOfflineDevice = false;

    // These two depend on the accounts as they stand, so they are read from the database.
    bool canAdministerUsers = false;
    bool canAccessFinance = false;

    bool allows(AdminRight right) const;
    bool operator==(const AdminRights&) const = default;
};

} // namespace merovia
