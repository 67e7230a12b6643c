#include "features/discovery/services/local_server_discovery_client.h"

#include "base/errors.h"
#include "features/discovery/domain/local_server_discovery_protocol.h"
#include "features/discovery/domain/private_address.h"
#include "features/discovery/services/discovery_socket.h"
#include "features/discovery/services/local_network_detector.h"
#include "features/discovery/services/local_server_health_scanner.h"

namespace merovia {
namespace {

using Protocol = LocalServerDiscoveryProtocol;

constexpr std::chrono::milliseconds resendAfter(650);

QStringList broadcastTargets() {
    QStringList targets = {"255.255.255.255"};
    for (const AdapterAddress& own : LocalNetworkDetector::currentAddresses()) {
        if (isPrivateAddress(own.address))
            targets << neighbourOf(own.address, 255);
    }
    targets.removeDuplicates();
    return targets;
}

/// Sends the request to every target and waits that long for a valid answer.
OptionalText ask(DiscoverySocket& socket, const QString& nonce, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    for (const QString& target : broadcastTargets())
        socket.send(Protocol::request(nonce), QHostAddress(target), Protocol::discoveryPort);

    while (const std::optional<QNetworkDatagram> answer = socket.receive(deadline)) {
        if (const OptionalText address = Protocol::responseAddress(answer->data(), nonce))
            return address;
    }
    return std::nullopt;
}

} // namespace

OptionalText LocalServerDiscoveryClient::discover(std::chrono::milliseconds timeout) {
    const OptionalText address = askByBroadcast(timeout);
    return address ? address : LocalServerHealthScanner::scan();
}

OptionalText LocalServerDiscoveryClient::askByBroadcast(std::chrono::milliseconds timeout) {
    try {
        DiscoverySocket socket(0);
        const QString nonce = Protocol::newNonce();
        const OptionalText address = ask(socket, nonce, std::min(timeout, resendAfter));
        return address || timeout <= resendAfter ? address : ask(socket, nonce, timeout - resendAfter);
    } catch (const StateError&) {
        return std::nullopt;
    }
}

} // namespace merovia
