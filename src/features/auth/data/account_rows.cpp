/*
 * Reads accounts with their password records from `app_users` and builds the columns for a new
 * password, for the repositories to share.
 */
#include "features/auth/data/account_rows.h"

namespace merovia {

AccountRow AccountRow::fromRow(const Row& row) {
    return {.user = AppUser::fromRow(row), .password = PasswordRecord::fromRow(row, "password")};
}

std::optional<AccountRow> findAccount(Database& database, Id id) {
    return database.queryOne("SELECT * FROM app_users WHERE id = ?", {id}, AccountRow::fromRow);
}

// NOCASE treats only the letters A to Z as equal in both cases; Turkish letters such as "ş" and
// "Ş" stay different. Inactive accounts are found too.
std::optional<AccountRow> findAccountByName(Database& database, const QString& username) {
    return database.queryOne("SELECT * FROM app_users WHERE username = ? COLLATE NOCASE", {username},
                             AccountRow::fromRow);
}

// The name is not among these columns, so a caller who also renames the account adds it.
SqlColumns passwordColumns(const PasswordRecord& password, PasswordKind kind, const Timestamp& now) {
    return {
        {"password_hash", password.hash},
        {"password_salt", password.salt},
        {"password_iterations", password.iterations},
        {"password_changed_at", now},
        {"must_change_password", kind == PasswordKind::Temporary},
        {"failed_login_count", 0},
        {"locked_until", std::nullopt},
        {"updated_at", now},
    };
}

} // namespace merovia
