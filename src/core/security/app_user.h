#pragma once

#include "base/text.h"
#include "base/timestamp.h"
#include "core/security/app_roles.h"
#include "data/database/sql_value.h"

namespace merovia {

class Row;

/// A management account as it was when it was read. It never carries the password's hash.
struct AppUser {
    Id id = 0; ///< negative for a teacher who signed in with code and PIN: minus the staff id
    QString username;
    QString displayName;
    OptionalText email;
    OptionalText phone;
    QString role = AppRoles::callUnit;
    bool isActive = true;
    bool mustChangePassword = false;
    int failedLoginCount = 0;
    std::optional<Timestamp> lockedUntil;
    std::optional<Timestamp> passwordChangedAt;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> lastLoginAt;

    static AppUser fromRow(const Row& row);

    bool isLocked() const;
};

} // namespace merovia
