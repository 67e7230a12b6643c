#include "features/discovery/services/local_server_discovery_responder.h"

#include "base/errors.h"
#include "features/discovery/domain/local_server_discovery_protocol.h"
#include "features/discovery/domain/private_address.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <future>

namespace merovia {
namespace {

using Protocol = LocalServerDiscoveryProtocol;

constexpr int stopCheckMilliseconds = 100;

void answer(QUdpSocket& socket, const QString& address) {
    const QNetworkDatagram request = socket.receiveDatagram();
    if (!isPrivateAddress(request.senderAddress().toString()))
        return;
    if (const OptionalText nonce = Protocol::requestNonce(request.data()))
        socket.writeDatagram(Protocol::response(*nonce, address), request.senderAddress(),
                             request.senderPort());
}

/// `bound` receives why the port could not be bound, or none.
void respond(std::stop_token stop, const QString& address, std::promise<OptionalText> bound) {
    QUdpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    const bool isBound = socket.bind(QHostAddress::AnyIPv4, Protocol::discoveryPort,
                                     QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    bound.set_value(isBound ? OptionalText() : socket.errorString());

    // An error other than the time-out closes the socket, and so ends the responder.
    while (!stop.stop_requested() && socket.state() == QUdpSocket::BoundState) {
        if (socket.hasPendingDatagrams())
            answer(socket, address);
        else
            socket.waitForReadyRead(stopCheckMilliseconds);
    }
}

} // namespace

void LocalServerDiscoveryResponder::start(const QString& address) {
    if (thread_.joinable() || !isPrivateAddress(address))
        return;
    std::promise<OptionalText> bound;
    std::future<OptionalText> outcome = bound.get_future();
    thread_ = std::jthread(respond, address, std::move(bound));
    if (const OptionalText problem = outcome.get()) {
        stop();
        throw StateError("Keşif bağlantı noktası açılamadı: " + *problem);
    }
}

} // namespace merovia
