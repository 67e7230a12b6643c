#pragma once

#include "features/server/routes/route.h"

namespace merovia {

/// Takes a request through its route: the session, the right, the handler, and a failure's status. Several
/// threads use it at once.
class Dispatcher {
public:
    /// Never throws.
    ServerResponse handle(const ServerRequest& request);

    void endAllSessions() { sessions_.clear(); }

    /// Whether the request hashes a password or checks a signature, and anyone may send it; or whether it
    /// reads a list that grows with the school. Such requests take turns per address on workers of their own.
    static bool isCostly(const ServerRequest& request);

private:
    ServerResponse answer(const Route& route, const ServerRequest& request);
    std::optional<AppUser> authorizedUser(const QString& token);

    RemoteSessions sessions_;
    RemoteLoginRateLimiter loginLimiter_;
    RemoteLoginRateLimiter resetLimiter_;
};

} // namespace merovia
