#include "features/discovery/domain/local_server_discovery_protocol.h"
#include "features/discovery/domain/server_identity.h"
#include "features/discovery/services/local_server_discovery_client.h"
#include "features/discovery/services/local_server_discovery_responder.h"
#include "features/discovery/services/local_server_health_scanner.h"
#include "features/server/services/http_listener.h"
#include "support/locations.h"
#include "support/processes.h"
#include "support/test.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <future>

namespace merovia::test {
namespace {

using Protocol = LocalServerDiscoveryProtocol;

void addAddress(const QString& address) {
    outputOf({"ip", "addr", "add", address, "dev", "lan0"});
}

QNetworkDatagram receive(QUdpSocket& socket) {
    if (!socket.hasPendingDatagrams())
        socket.waitForReadyRead(20'000);
    return socket.receiveDatagram();
}

using DiscoveryNetwork = SchoolTest;

TEST_F(DiscoveryNetwork, TheResponderIgnoresNoiseAndPublicSenders) {
    addAddress("203.0.113.5/32");
    LocalServerDiscoveryResponder responder;
    responder.start("192.168.77.10");
    QUdpSocket outsider;
    QUdpSocket neighbour;
    ASSERT_TRUE(outsider.bind(QHostAddress("203.0.113.5")) && neighbour.bind(QHostAddress("192.168.77.10")));
    const QString nonce = Protocol::newNonce();
    const QHostAddress server("192.168.77.10");

    outsider.writeDatagram(Protocol::request(nonce), server, Protocol::discoveryPort);
    for (const QByteArray& datagram : {QByteArray(), QByteArray(60'000, '\xff'), Protocol::request(nonce)})
        neighbour.writeDatagram(datagram, server, Protocol::discoveryPort);

    EXPECT_EQ(receive(neighbour).data(), Protocol::response(nonce, "192.168.77.10"));
    EXPECT_FALSE(outsider.hasPendingDatagrams());
}

TEST_F(DiscoveryNetwork, TheClientAsksAgainAndPassesOverForeignAnswers) {
    QUdpSocket server;
    ASSERT_TRUE(server.bind(QHostAddress("192.168.77.255"), Protocol::discoveryPort));
    auto found = std::async(std::launch::async, LocalServerDiscoveryClient::askByBroadcast, 20s);

    receive(server); // lost on its way
    const QNetworkDatagram request = receive(server);
    QUdpSocket answers;
    const auto answer = [&](const QString& nonce, const QString& host) {
        answers.writeDatagram(Protocol::response(nonce, host), request.senderAddress(), request.senderPort());
    };
    answer(Protocol::newNonce(), "192.168.77.66");
    answer(Protocol::requestNonce(request.data()).value(), "192.168.77.30");

    EXPECT_EQ(found.get(), "192.168.77.30:8787");
}

// The second PC takes the cable with it, so this stays the last test here that needs a network.
TEST_F(DiscoveryNetwork, TheDeskOnAnotherPcIsFoundByBroadcastAndByScan) {
    const SecondPc callComputer;
    EXPECT_EQ(LocalServerDiscoveryClient::discover(100ms), std::nullopt);

    const Child desk(callComputer.command({buildFolder() + "/tavrin", "--cagri-ekrani"}));
    EXPECT_TRUE(waitUntil(
        [] { return LocalServerDiscoveryClient::askByBroadcast(500ms) == "192.168.77.20:8787"; }, 60s));

    addAddress("192.168.77.11/24");
    Json olderHealth = serverHealth();
    olderHealth["version"] = "0.6.59+88";
    const HttpListener olderServer(
        "192.168.77.11", localServerPort,
        {.answer = [=](const ServerRequest&) { return ServerResponse::json(olderHealth); },
         .isCostly = [](const ServerRequest&) { return false; }});
    OptionalText scanned;
    EXPECT_TRUE(waitUntil([&] { return (scanned = LocalServerHealthScanner::scan()).has_value(); }, 60s));
    EXPECT_EQ(scanned, "192.168.77.20:8787");
}

} // namespace
} // namespace merovia::test
