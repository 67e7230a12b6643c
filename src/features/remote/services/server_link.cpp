/*
 * Turns a Request into an HTTP call and its answer into JSON or a typed error. ask builds on send
 * and leaves the status unjudged; a caller that needs success goes on to accepted.
 */
#include "features/remote/services/server_link.h"

#include "base/record_version.h"
#include "features/remote/domain/server_address.h"

namespace merovia {

Json ServerAnswer::accepted(const QString& refusal) const {
    if (isAccepted())
        return body;
    // Also reached by a 2xx answer whose body is not an object.
    const QString message = optionalTextOf(member(body, "error")).value_or(refusal);
    if (status == 401)
        throw UnauthorizedError(message);
    // A 409 alone is not enough: only one with the stale-record text becomes StaleRecordError, and
    // other conflicts keep the server's message as a StateError.
    if (status == 409 && message == StaleRecordError().message())
        throw StaleRecordError();
    throw StateError(message);
}

HttpAnswer ServerLink::send(const Request& request) const {
    HttpRequest http = {
        .method = request.method,
        .url = serverUri(address, request.route),
        .timeLimit = request.timeLimit,
        .maximumAnswerBytes = request.maximumAnswerBytes,
    };
    if (!token.isEmpty())
        http.headers.push_back({"Authorization", "Bearer " + token.toUtf8()});
    if (!request.idempotencyKey.isEmpty())
        http.headers.push_back({"Idempotency-Key", request.idempotencyKey.toUtf8()});
    if (request.body) {
        http.headers.push_back({"Content-Type", "application/json"});
        http.body = toJsonBytes(*request.body);
    }
    return HttpClient::send(http);
}

ServerAnswer ServerLink::ask(const Request& request) const {
    const HttpAnswer answer = [&] {
        try {
            return send(request);
        } catch (const TimeoutError&) {
            // After a time-out nobody knows whether the server stored the change, so it must not
            // look like a plain failure that can simply be repeated.
            if (request.isChange)
                throw UnconfirmedChangeError();
            throw;
        }
    }();
    std::optional<Json> body = tryParseJson(answer.body);
    if (!body)
        throw FormatError("Sunucu geçersiz yanıt verdi.");
    return {answer.status, std::move(*body)};
}

} // namespace merovia
