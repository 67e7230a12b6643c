#pragma once

#include "base/json.h"
#include "core/net/http_client.h"

namespace merovia {

/// The server's 401: wrong credentials, or a session that it no longer knows.
class UnauthorizedError : public StateError {
public:
    using StateError::StateError;
};

/// A change whose answer did not arrive in time: the call computer may have stored it or not.
class UnconfirmedChangeError : public StateError {
public:
    UnconfirmedChangeError()
        : StateError(
              "Çağrı bilgisayarı zamanında yanıt vermedi; değişiklik kaydedilmiş olabilir. Liste yeniden "
              "yüklendi: kaydı kontrol edin, gerekirse yeniden deneyin.") {}
};

/// An answer of the call computer, read as JSON.
struct ServerAnswer {
    int status = 0;
    Json body;

    bool isAccepted() const { return status >= 200 && status <= 299 && body.is_object(); }

    /// The object that the server answered. Otherwise throws StateError with the server's own words, or with
    /// `refusal` when it gave none; StaleRecordError when the record changed since it was read.
    Json accepted(const QString& refusal) const;
};

/// The way to the call computer: its address and, once signed in, the session's token. It is a value, so a
/// worker takes a copy. Every request waits for the network.
struct ServerLink {
    struct Request {
        QByteArray method = "GET";
        QString route;
        std::optional<Json> body;
        std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
        qint64 maximumAnswerBytes = HttpRequest().maximumAnswerBytes;
        bool isChange = false;  ///< a time-out is then an UnconfirmedChangeError
        QString idempotencyKey; ///< sent as the Idempotency-Key header unless empty
    };

    QString address;
    QString token;

    HttpAnswer send(const Request& request) const;

    /// Like `send`, and throws FormatError for an answer that is not JSON, and UnconfirmedChangeError for a
    /// change whose answer did not come in time.
    ServerAnswer ask(const Request& request) const;
};

} // namespace merovia
