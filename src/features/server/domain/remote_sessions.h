#pragma once

#include "core/security/app_user.h"

#include <map>
#include <mutex>

namespace merovia {

/// Who is signed in to the server, by bearer token. It lives in memory only; any thread may use it.
class RemoteSessions {
public:
    static constexpr std::chrono::seconds lifetime{1800};

    /// Answers the new session's token.
    QString open(const AppUser& user);

    /// The user as at login; none for an unknown or expired token.
    std::optional<AppUser> find(const QString& token) const;

    /// Starts the lifetime anew. A session that has ended meanwhile stays ended.
    void refresh(const QString& token);

    void close(const QString& token);
    void removeExpired();
    void clear();

private:
    struct Session {
        AppUser user;
        Timestamp expiresAt; ///< in UTC, so that a change of the local clock's offset ends no session
    };

    mutable std::mutex mutex_;
    std::map<QString, Session> sessions_;
};

} // namespace merovia
