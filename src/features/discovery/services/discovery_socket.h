#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <optional>

namespace merovia {

/// A UDP socket for a worker, which hears only senders with a private address.
class DiscoverySocket {
public:
    /// Port 0 leaves the choice to the system. Throws StateError when the port cannot be bound.
    explicit DiscoverySocket(quint16 port);

    /// A datagram that cannot be sent is lost like any other.
    void send(const QByteArray& data, const QHostAddress& host, quint16 port);

    /// None once the deadline has passed.
    std::optional<QNetworkDatagram> receive(const QDeadlineTimer& deadline);

private:
    QEventLoop loop_; // made first: it gives the thread what the socket needs to report a datagram
    QUdpSocket socket_;
};

} // namespace merovia
