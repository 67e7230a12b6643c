/*
 * Declares the security settings and the repository that loads and changes them. Reading needs a
 * signed-in user, while both changes need one who may manage users.
 */
#pragma once

#include "core/security/password_service.h"
#include "core/security/repository.h"

#include <array>

namespace merovia {

struct SecuritySettings {
    static constexpr int defaultTimeoutMinutes = 15;
    // The repository's check and the screen's choice list both use this array, so a value added
    // here is offered and accepted alike.
    static constexpr std::array timeoutChoices = {5, 10, 15, 30, 60, 120};

    bool hasRecoveryKey = false;
    std::optional<Timestamp> recoveryKeyCreatedAt;
    int sessionTimeoutMinutes = defaultTimeoutMinutes;

    static SecuritySettings fromRow(const Row& row);
};

/// The installation's inactivity limit and the hash of its recovery key.
class SecuritySettingsRepository : public Repository {
public:
    using Repository::Repository;

    SecuritySettings getSettings() const;

    // `user` must be the session's user.
    void setSessionTimeout(const AppUser& user, int minutes) const;
    // Replaces the earlier key. It takes the record alone, so the key's plain text does not pass
    // through here.
    void saveRecoveryKey(const AppUser& user, const PasswordRecord& record) const;

private:
    void requireActor(const AppUser& user) const;
    void store(SqlColumns columns, const AppUser& user, const QString& action, const QString& details) const;
};

} // namespace merovia
