#include "features/discovery/services/local_server_discovery_client.h"

#include "features/discovery/domain/local_server_discovery_protocol.h"
#include "features/discovery/domain/private_address.h"
#include "features/discovery/services/local_network_detector.h"
#include "features/discovery/services/local_server_health_scanner.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>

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
OptionalText ask(QUdpSocket& socket, const QString& nonce, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    for (const QString& target : broadcastTargets())
        socket.writeDatagram(Protocol::request(nonce), QHostAddress(target), Protocol::discoveryPort);

    while (!deadline.hasExpired() && socket.state() == QUdpSocket::BoundState) {
        if (!socket.hasPendingDatagrams()) {
            socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
            continue;
        }
        const QNetworkDatagram answer = socket.receiveDatagram();
        const OptionalText address = Protocol::responseAddress(answer.data(), nonce);
        if (address && isPrivateAddress(answer.senderAddress().toString()))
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
    QUdpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    if (!socket.bind(QHostAddress::AnyIPv4))
        return std::nullopt;
    const QString nonce = Protocol::newNonce();
    const OptionalText address = ask(socket, nonce, std::min(timeout, resendAfter));
    return address || timeout <= resendAfter ? address : ask(socket, nonce, timeout - resendAfter);
}

} // namespace merovia
