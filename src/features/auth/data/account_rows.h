#pragma once

#include "core/security/app_user.h"
#include "core/security/password_service.h"
#include "data/database/database.h"

namespace merovia {

/// An account together with its password's hash, which never leaves the repositories.
struct AccountRow {
    AppUser user;
    PasswordRecord password;

    static AccountRow fromRow(const Row& row);
};

std::optional<AccountRow> findAccount(Database& database, Id id);
std::optional<AccountRow> findAccountByName(Database& database, const QString& username);

/// Whether somebody other than its owner has seen a password.
enum class PasswordKind { Own, Temporary };

/// The columns that give an account a new password and lift its lock.
SqlColumns passwordColumns(const PasswordRecord& password, PasswordKind kind, const Timestamp& now);

} // namespace merovia
