#include "features/server/routes/dispatcher.h"

#include "base/record_version.h"
#include "core/logging/runtime_log_service.h"
#include "features/server/data/remote_user_repository.h"

namespace merovia {
namespace {

const Route& routeOf(const ServerRequest& request) {
    return *std::ranges::find_if(routeTable(),
                                 [&request](const Route& route) { return route.match(request).has_value(); });
}

QString bearerToken(const ServerRequest& request) {
    const QLatin1String scheme("Bearer ");
    return request.authorization.startsWith(scheme) ? request.authorization.sliced(scheme.size()).trimmed()
                                                    : QString();
}

/// The one map from failures to statuses. None for a failure that is not the caller's to know.
std::optional<int> statusOf(const Failure& failure, Tells tells) {
    // Whoever sent the update time that they read is to hear that the record has moved on, on every route.
    if (failure.is<StaleRecordError>())
        return 409;
    const bool tellsBoth = tells == Tells::FormatAndStateErrors;
    if (tells == Tells::Everything)
        return 400;
    if ((tellsBoth || tells == Tells::FormatErrors) && failure.is<FormatError>())
        return 400;
    if ((tellsBoth || tells == Tells::StateErrors) && failure.is<StateError>())
        return 409;
    return std::nullopt;
}

} // namespace

ServerResponse Dispatcher::handle(const ServerRequest& request) {
    sessions_.removeExpired();
    const Route& route = routeOf(request);
    try {
        return answer(route, request);
    } catch (...) {
        const Failure failure = Failure::current();
        if (const std::optional<int> status = statusOf(failure, route.tells))
            return ServerResponse::error(*status, failure.message());
        RuntimeLogService::writeError("YEREL_SUNUCU_ISTEK", failure, request.method + ' ' + request.path);
        return ServerResponse::error(500, "İşlem güvenli biçimde tamamlanamadı.");
    }
}

bool Dispatcher::isCostly(const ServerRequest& request) {
    // The whole pupil list grows with the school; asked for side by side, it would hold up every poll.
    const bool isWholePupilList = request.method == u"GET" && request.path == u"/api/students";
    return isWholePupilList || (request.method == u"POST" && !routeOf(request).right.allows);
}

ServerResponse Dispatcher::answer(const Route& route, const ServerRequest& request) {
    ApiRequest apiRequest = {
        .http = request,
        .sessions = sessions_,
        .loginLimiter = loginLimiter_,
        .resetLimiter = resetLimiter_,
        .pathNumber = route.match(request).value(),
    };
    if (route.right.allows) {
        apiRequest.token = bearerToken(request);
        const std::optional<AppUser> user = authorizedUser(apiRequest.token);
        if (!user)
            return ServerResponse::error(401, "Oturum geçersiz veya süresi doldu.");
        if (!route.right.allows(*user))
            return ServerResponse::error(403, route.right.refusal);
        apiRequest.user = *user;
    }
    // Digits beyond what a row id can be name no row. The management routes word that themselves.
    if (route.path.contains(QLatin1String("{id}")) && !wholeNumberOf(apiRequest.pathNumber))
        return ServerResponse::error(400, "Adresteki kayıt numarası geçersiz.");
    return route.handler(apiRequest);
}

std::optional<AppUser> Dispatcher::authorizedUser(const QString& token) {
    const std::optional<RemoteSignIn> signIn = sessions_.find(token);
    if (signIn && !RemoteUserRepository::isStillValid(*signIn))
        sessions_.close(token);
    // Asked again, because the client may have signed out while the database was read.
    const std::optional<RemoteSignIn> current = sessions_.find(token);
    return current ? std::optional(current->user) : std::nullopt;
}

} // namespace merovia
