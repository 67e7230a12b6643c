#include "features/discovery/services/local_server_discovery_responder.h"

#include "base/errors.h"
#include "features/discovery/domain/local_server_discovery_protocol.h"
#include "features/discovery/domain/private_address.h"
#include "features/discovery/services/discovery_socket.h"

#include <future>

namespace merovia {
namespace {

using Protocol = LocalServerDiscoveryProtocol;

constexpr std::chrono::milliseconds stopCheck(100);

void respond(std::stop_token stop, const QString& address, std::promise<void> bound) {
    std::optional<DiscoverySocket> socket;
    try {
        socket.emplace(Protocol::discoveryPort);
        bound.set_value();
    } catch (const StateError&) {
        return bound.set_exception(std::current_exception());
    }

    while (!stop.stop_requested()) {
        const std::optional<QNetworkDatagram> request = socket->receive(QDeadlineTimer(stopCheck));
        if (const OptionalText nonce = request ? Protocol::requestNonce(request->data()) : std::nullopt)
            socket->send(Protocol::response(*nonce, address), request->senderAddress(),
                         request->senderPort());
    }
}

} // namespace

void LocalServerDiscoveryResponder::start(const QString& address) {
    if (thread_.joinable() || !isPrivateAddress(address))
        return;
    std::promise<void> bound;
    std::future<void> outcome = bound.get_future();
    std::jthread thread(respond, address, std::move(bound));
    outcome.get();
    thread_ = std::move(thread);
}

} // namespace merovia
