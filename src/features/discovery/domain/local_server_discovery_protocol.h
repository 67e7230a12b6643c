#pragma once

#include "base/text.h"

#include <QByteArray>

namespace merovia {

/// The two datagrams by which a client finds the call computer.
class LocalServerDiscoveryProtocol {
public:
    static constexpr quint16 discoveryPort = 8788;

    static QString newNonce();
    static QByteArray request(const QString& nonce);

    /// The nonce of a valid request.
    static OptionalText requestNonce(const QByteArray& datagram);

    static QByteArray response(const QString& nonce, const QString& host);

    /// "host:port" of a valid response to the request with that nonce.
    static OptionalText responseAddress(const QByteArray& datagram, const QString& nonce);
};

} // namespace merovia
