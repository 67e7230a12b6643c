#pragma once

#include "core/security/app_user.h"

#include <map>
#include <mutex>

namespace merovia {

/// Who signed in, and what with.
struct RemoteSignIn {
    AppUser user;
    QString credential; ///< a teacher's code and PIN record as at sign-in, as a digest; empty for an account
};

/// Who is signed in to the server, by bearer token. It lives in memory only; any thread may use it.
class RemoteSessions {
public:
    static constexpr std::chrono::seconds lifetime{1800};

    /// Answers the new session's token.
    QString open(const RemoteSignIn& signIn);

    /// The sign-in as at login; none for an unknown or expired token.
    std::optional<RemoteSignIn> find(const QString& token) const;

    /// Starts the lifetime anew. A session that has ended meanwhile stays ended.
    void refresh(const QString& token);

    void close(const QString& token);
    void removeExpired();
    void clear();

private:
    struct Session {
        RemoteSignIn signIn;
        Timestamp expiresAt; ///< in UTC, so that a change of the local clock's offset ends no session
    };

    mutable std::mutex mutex_;
    std::map<QString, Session> sessions_;
};

} // namespace merovia
