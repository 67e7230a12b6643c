#pragma once

#include "core/security/repository.h"

namespace merovia {

/// What can be entered about an account.
struct UserDraft {
    QString username;
    QString displayName;
    QString role;
    QString password; ///< when editing, empty keeps the stored one
    QString email;
    QString phone;
    bool isActive = true; ///< a new account is always active
};

/// The management accounts: signing in, and administering them.
class UserRepository : public Repository {
public:
    using Repository::Repository;

    // Signing in. These run before anybody is signed in, so they check no rights.

    /// None for an unknown, passive or locked account and for a wrong password. The fifth wrong password in a
    /// row locks the account for ten minutes, also when the guesses arrive side by side.
    std::optional<AppUser> login(const QString& username, const QString& password) const;

    /// Why `login` refused this name, where there is more to say than that name or password was wrong.
    static OptionalText getLoginFailureMessage(const QString& username);

    /// The first active director, on a computer that was set up without a director password.
    std::optional<AppUser> loginLocalDirectorIfAllowed() const;

    static bool isLocalDirectorPasswordEnabled();
    static void setLocalDirectorPasswordEnabled(bool enabled);

    static qint64 countUsers();

    /// The preferred name while its account is active, else the account that was used last.
    static OptionalText getSuggestedLoginUsername(const QString& preferred);

    /// Records that a session was locked or closed.
    void recordSessionEvent(const QString& action, const AppUser& user) const;

    // Administration

    /// The founder rule: the founder administers accounts, and the director only while there is no founder.
    /// Judged on the live row, so a changed password or role takes the right away at once.
    bool canAdministerUsers(const AppUser& user) const;

    /// The founder rule for the session's user, whom it answers. Call it inside the change's transaction.
    AppUser requireUserAdministrator() const;

    static bool hasFounder();

    /// The first account needs no session; it is a director's and may have a four-digit PIN for a password.
    Id createUser(const UserDraft& draft) const;

    /// A password set here must be changed by its owner at the next sign-in.
    void updateUser(Id id, const UserDraft& draft) const;

    void unlockUser(const QString& actorUsername, Id id) const;

    /// Active accounts first, then by name.
    std::vector<AppUser> getUsers() const;

    std::optional<AppUser> getUserById(Id id) const;

    void changeOwnPassword(const AppUser& user, const QString& currentPassword,
                           const QString& newPassword) const;

private:
    void writeAudit(const QString& action, const QString& details, const OptionalText& actor = {}) const;
};

} // namespace merovia
