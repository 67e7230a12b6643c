/*
 * Writes and reads both datagrams of the search for the server. The client sends a fresh nonce,
 * the server repeats it in its answer, and the client accepts only an answer that carries it.
 */
#include "features/discovery/domain/local_server_discovery_protocol.h"

#include "base/crypto.h"
#include "features/discovery/domain/private_address.h"
#include "features/discovery/domain/server_identity.h"

namespace merovia {
namespace {

constexpr const char* tag = "MEROVIA_DISCOVERY_R5";

} // namespace

QString LocalServerDiscoveryProtocol::newNonce() {
    // 16 bytes give 32 lowercase hex digits, exactly what requestNonce() accepts; the two must
    // change together.
    return QString::fromLatin1(crypto::randomBytes(16).toHex());
}

QByteArray LocalServerDiscoveryProtocol::request(const QString& nonce) {
    return QByteArray(tag) + '|' + nonce.toUtf8();
}

OptionalText LocalServerDiscoveryProtocol::requestNonce(const QByteArray& datagram) {
    const QStringList parts = QString::fromUtf8(QByteArrayView(datagram)).trimmed().split('|');
    // Exactly two parts are allowed, so a further '|' makes the request invalid.
    if (parts.size() != 2 || parts.front() != tag || !matchesWhole(parts.back(), "[a-f0-9]{32}"))
        return std::nullopt;
    return parts.back();
}

QByteArray LocalServerDiscoveryProtocol::response(const QString& nonce, const QString& host) {
    return toJsonBytes({{"protocol", tag}, {"nonce", nonce}, {"host", host}, {"port", localServerPort}});
}

OptionalText LocalServerDiscoveryProtocol::responseAddress(const QByteArray& datagram, const QString& nonce) {
    const Json answer = tryParseJson(datagram).value_or(Json());
    const QString host = textOf(member(answer, "host"));
    const Json& port = member(answer, "port");
    const bool isOurs = textOf(member(answer, "protocol")) == tag && textOf(member(answer, "nonce")) == nonce;
    if (!isOurs || !port.is_number_integer() || integerOf(port) != localServerPort || !isPrivateAddress(host))
        return std::nullopt;
    return serverAddressOn(host);
}

} // namespace merovia
