/*
 * Turns a database row into an AppUser and tells whether that account is locked at this moment.
 * The result is a snapshot: later changes to the row do not reach it.
 */
#include "core/security/app_user.h"

#include "base/clock.h"
#include "data/database/row.h"

namespace merovia {

// A null role becomes callUnit, which passes none of the AppRoles checks, so an account without a
// role gains no rights.
AppUser AppUser::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .username = row.text("username"),
        .displayName = row.text("display_name"),
        .email = row.optionalText("email"),
        .phone = row.optionalText("phone"),
        .role = row.optionalText("role").value_or(AppRoles::callUnit),
        .isActive = row.flag("is_active", true),
        .mustChangePassword = row.flag("must_change_password"),
        .failedLoginCount = static_cast<int>(row.integer("failed_login_count")),
        .lockedUntil = row.optionalTime("locked_until"),
        .passwordChangedAt = row.optionalTime("password_changed_at"),
        .createdAt = row.time("created_at"),
        .updatedAt = row.time("updated_at"),
        .lastLoginAt = row.optionalTime("last_login_at"),
    };
}

// No time means not locked, and a lock ends at the very moment it names.
bool AppUser::isLocked() const {
    return lockedUntil && *lockedUntil > Clock::now();
}

} // namespace merovia
