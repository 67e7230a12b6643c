#pragma once

#include "features/server/domain/server_request.h"
#include "features/server/domain/server_response.h"

#include <functional>
#include <memory>

namespace merovia {

/// The address and port could not be bound.
class BindError : public Error {
public:
    explicit BindError(const QString& message, std::source_location origin = std::source_location::current())
        : Error(message, origin) {}
};

/// Serves HTTP/1.1 on one address for as long as it lives. One thread reads and writes every socket without
/// ever waiting for one, and a worker sees a request only when it has arrived whole.
class HttpListener {
public:
    static constexpr int headerLimit = 16 * 1024;
    static constexpr int bodyLimit = 2 * 1024 * 1024;

    /// One more takes the place of the longest-waiting connection of the client that holds the most.
    static constexpr int connectionLimit = 256;

    /// What a connection may hold of its own: the headers it reads, and a body and an answer up to this size.
    /// With the connection limit, that bounds all of them together, and a short request is never refused
    /// for what others hold.
    static constexpr int connectionAllowance = 4 * headerLimit;

    /// What longer bodies and answers may hold at once, of all clients and of one address. A body holds what
    /// has arrived of it, not what its client says will come. More is refused as busy until some is given
    /// back. A few addresses together cannot take it all.
    static constexpr qint64 memoryLimit = 48 * 1024 * 1024;
    static constexpr qint64 memoryLimitPerAddress = memoryLimit / 6;

    /// Bytes a second at which a body must arrive once the grace of `Periods::bodyRateGrace` is over; a
    /// slower client is cut off. A phone on a weak network sends many times as fast.
    static constexpr qint64 minimumBodyRate = 16 * 1024;

    struct Handlers {
        /// Runs on several workers at once and must not throw.
        std::function<ServerResponse(const ServerRequest&)> answer;

        /// Picks the requests with which one client could keep every worker busy. They have workers of their
        /// own, of which a client gets one at a time, and the clients take turns.
        std::function<bool(const ServerRequest&)> isCostly;

        /// No further connection can be accepted. Called on the listener's thread, which cannot destroy it.
        std::function<void(const Failure&)> failed;
    };

    /// Throws BindError.
    HttpListener(const QString& address, quint16 port, Handlers handlers);

    /// Closes every connection at once and waits for the requests that are being answered.
    ~HttpListener();

    /// What longer bodies and answers hold of the memory limit now.
    qint64 memoryHeld() const;

private:
    class Engine;

    std::unique_ptr<Engine> engine_;
};

} // namespace merovia
