#pragma once

#include "base/errors.h"

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <optional>
#include <vector>

namespace merovia {

/// The other side could not be reached, or the connection broke before its answer was whole.
class NetworkError : public Error {
public:
    explicit NetworkError(const QString& message,
                          std::source_location origin = std::source_location::current())
        : Error(message, origin) {}
};

/// An answer that announced or sent more than its request allows.
class AnswerTooLargeError : public Error {
public:
    explicit AnswerTooLargeError(std::source_location origin = std::source_location::current())
        : Error("Sunucunun yanıtı izin verilen boyutu aşıyor.", origin) {}
};

/// What to ask, and how much patience and memory its answer may take.
struct HttpRequest {
    struct Header {
        QByteArray name;
        QByteArray value;
    };

    /// Offered once, by Digest or Basic as the other side's challenge asks.
    struct Credentials {
        QString username;
        QString password;
    };

    QByteArray method = "GET";
    QUrl url;
    std::vector<Header> headers;
    QByteArray body;
    std::chrono::milliseconds timeLimit = std::chrono::seconds(15); ///< for the whole exchange

    /// When given, `timeLimit` ends with the head of the answer and its body gets this long.
    std::optional<std::chrono::milliseconds> bodyTimeLimit;
    qint64 maximumAnswerBytes = 16 * 1024 * 1024;
    std::optional<Credentials> credentials;
};

/// An answer, whatever its status.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

/// Speaks HTTP inside the school's network: never through a proxy, and a redirect is an answer like any
/// other.
class HttpClient {
public:
    /// Waits for the answer, so it belongs on a worker. A request with a body is sent at most once. Throws
    /// TimeoutError, NetworkError or AnswerTooLargeError.
    static HttpAnswer send(const HttpRequest& request);

    /// While one lives, every waiting and every new request fails at once, so that the process can end.
    class Interruption {
    public:
        Interruption();
        ~Interruption();
        Interruption(const Interruption&) = delete;
        Interruption& operator=(const Interruption&) = delete;
    };
};

} // namespace merovia
