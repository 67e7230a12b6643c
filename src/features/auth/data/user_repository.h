#pragma once

#include "core/security/repository.h"

namespace merovia {

/// The management accounts.
class UserRepository : public Repository {
public:
    using Repository::Repository;

    /// The founder rule: the founder administers accounts, and the director only while there is no founder.
    /// Judged on the live row, so a changed password or role takes the right away at once.
    bool canAdministerUsers(const AppUser& user) const;

    /// The founder rule for the session's user, whom it answers. Call it inside the change's transaction.
    AppUser requireUserAdministrator() const;

    static bool hasFounder();
};

} // namespace merovia
