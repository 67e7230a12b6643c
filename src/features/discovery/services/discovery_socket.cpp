#include "features/discovery/services/discovery_socket.h"

#include "base/errors.h"
#include "features/discovery/domain/private_address.h"

#include <QNetworkProxy>
#include <QTimer>

namespace merovia {

DiscoverySocket::DiscoverySocket(quint16 port) {
    socket_.setProxy(QNetworkProxy::NoProxy);
    const QUdpSocket::BindMode mode =
        port == 0 ? QUdpSocket::DefaultForPlatform : QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    if (!socket_.bind(QHostAddress::AnyIPv4, port, mode))
        throw StateError("Keşif bağlantı noktası açılamadı: " + socket_.errorString());
    QObject::connect(&socket_, &QUdpSocket::readyRead, &loop_, &QEventLoop::quit);
}

void DiscoverySocket::send(const QByteArray& data, const QHostAddress& host, quint16 port) {
    socket_.writeDatagram(data, host, port);
}

std::optional<QNetworkDatagram> DiscoverySocket::receive(const QDeadlineTimer& deadline) {
    // Not waitForReadyRead: after one failed send it takes its own time-out for that error and closes the
    // socket.
    QTimer alarm;
    alarm.callOnTimeout(&loop_, &QEventLoop::quit);
    while (!deadline.hasExpired()) {
        if (!socket_.hasPendingDatagrams()) {
            alarm.start(static_cast<int>(deadline.remainingTime()));
            loop_.exec();
        } else if (const QNetworkDatagram datagram = socket_.receiveDatagram();
                   isPrivateAddress(datagram.senderAddress().toString())) {
            return datagram;
        }
    }
    return std::nullopt;
}

} // namespace merovia
