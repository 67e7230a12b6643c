#pragma once

#include "core/security/session_context.h"
#include "features/server/domain/remote_login_rate_limiter.h"
#include "features/server/domain/remote_sessions.h"
#include "features/server/domain/server_request.h"
#include "features/server/domain/server_response.h"

#include <functional>
#include <span>

namespace merovia {

/// A request on its way through a handler.
struct ApiRequest {
    const ServerRequest& http;
    RemoteSessions& sessions;
    RemoteLoginRateLimiter& loginLimiter;
    RemoteLoginRateLimiter& resetLimiter; ///< counts the password-reset requests of each address

    // Empty on a route that is open to everyone.
    QString token;
    AppUser user;

    QString pathNumber; ///< the digits that stood for {id} or {number}

    /// The number in the path. The dispatcher answers 400 before a handler sees one beyond 64 bits.
    Id id() const;

    /// The decoded value of a query parameter; empty when it is missing.
    QString query(const QString& name) const;

    /// Throws FormatError unless the body is JSON in UTF-8 whose objects hold each key once.
    Json json() const;

    /// Throws FormatError unless the body is a JSON object.
    Json jsonObject() const;

    /// For the repositories, whose checks and audit records then name the caller. It must outlive them.
    SessionContext callerSession() const { return SessionContext::forUser(user); }
};

using Handler = std::function<ServerResponse(const ApiRequest&)>;

/// Who may use a route, and what the others are told with status 403.
struct Right {
    bool (*allows)(const AppUser& user) = nullptr; ///< null when no session is needed
    const char* refusal = "";
};

/// The failures whose own message a route's caller is told. Any other is logged and answered with 500.
enum class Tells {
    Nothing,
    FormatErrors,         ///< as 400
    StateErrors,          ///< as 409
    FormatAndStateErrors, ///< as 400 and 409
    Everything,           ///< as 400
};

/// One row of the route table.
struct Route {
    QLatin1String method; ///< "*" for any
    QLatin1String path;   ///< {id} stands for digits, {number} for digits not led by 0, a last * for the rest
    Right right;
    Handler handler;
    Tells tells;

    Route(const char* method, const char* path, Right right, Handler handler, Tells tells = Tells::Nothing)
        : method(method), path(path), right(right), handler(std::move(handler)), tells(tells) {}

    /// None when the request is not for this route; else the digits in its path, if the route has any.
    OptionalText match(const ServerRequest& request) const;
};

/// Every route, in the order in which they are tried. The last one matches whatever is left.
std::span<const Route> routeTable();

} // namespace merovia
