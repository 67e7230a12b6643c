#pragma once

#include "core/security/app_user.h"

namespace merovia {

/// The one rule for money data: the founder may handle it, and the other finance roles only while the school
/// has no founder's account.
class FinanceAccess {
public:
    /// Judged on the live row, inside the caller's transaction if there is one.
    static bool allows(const AppUser& user);
};

} // namespace merovia
