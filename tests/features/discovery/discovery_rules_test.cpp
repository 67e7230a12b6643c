#include "features/discovery/domain/local_server_discovery_protocol.h"
#include "features/discovery/domain/private_address.h"
#include "features/discovery/services/local_network_detector.h"
#include "features/discovery/services/local_server_health_scanner.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using Protocol = LocalServerDiscoveryProtocol;

const QString nonce = "00112233445566778899aabbccddeeff";

TEST(PrivateAddress, IsOneOfTheThreePrivateRanges) {
    for (const char* address : {"10.0.0.1", "172.16.0.1", "172.31.255.1", "192.168.1.20"})
        EXPECT_TRUE(isPrivateAddress(address)) << address;
    for (const char* address : {"8.8.8.8", "172.15.0.1", "172.32.0.1", "192.169.0.1", "127.0.0.1", "10.0.0",
                                "10.0.0.1.example", "10.0.0.x", "010.0.0.1", "10.0.0.1\n", "fd00::1", ""})
        EXPECT_FALSE(isPrivateAddress(address)) << address;
}

TEST(LocalNetworkDetector, ServesOnTheBestPhysicalAdapter) {
    const std::pair<AdapterAddresses, OptionalText> cases[] = {
        {{{"Ethernet", "10.1.2.3"}, {"Wi-Fi", "192.168.0.10"}}, "192.168.0.10"},
        {{{"Local Area Connection", "192.168.5.5"}, {"Ethernet 2", "172.20.0.4"}}, "192.168.5.5"},
        {{{"Ethernet 2", "172.20.0.4"}, {"Local Area Connection", "192.168.5.5"}}, "172.20.0.4"},
        {{{"VMware Network Adapter", "192.168.56.1"}, {"eth0", "10.1.2.3"}}, "10.1.2.3"},
        {{{"vEthernet (WSL)", "172.28.16.1"}, {"Ethernet", "85.10.0.3"}}, std::nullopt},
    };
    for (const auto& [addresses, expected] : cases)
        EXPECT_EQ(LocalNetworkDetector::ipv4Address(addresses), expected) << addresses.front().adapter;
}

TEST(HealthScan, TriesTheLikeliestNetworkFirstAndNeverItself) {
    const QStringList hosts =
        LocalServerHealthScanner::candidateHosts(LocalNetworkDetector::scannableAddresses(
            {{"Ethernet", "10.0.0.5"}, {"docker0", "172.17.0.1"}, {"Wi-Fi", "192.168.1.7"}}));

    ASSERT_EQ(hosts.size(), 2 * 253);
    EXPECT_EQ(hosts.mid(5, 2), QStringList({"192.168.1.6", "192.168.1.8"}));
    EXPECT_EQ(hosts.mid(252, 2), QStringList({"192.168.1.254", "10.0.0.1"}));
}

TEST(DiscoveryProtocol, TakesOnlyAWellFormedRequest) {
    const QByteArray request = Protocol::request(nonce);
    EXPECT_EQ(request, "MEROVIA_DISCOVERY_R5|00112233445566778899aabbccddeeff");
    EXPECT_EQ(Protocol::requestNonce("  " + request + "\r\n"), nonce);

    const QByteArray refused[] = {request.toUpper(),
                                  request.toLower(),
                                  request + "|",
                                  request + "0",
                                  request + "\xff",
                                  request + '\0',
                                  ""};
    for (const QByteArray& datagram : refused)
        EXPECT_EQ(Protocol::requestNonce(datagram), std::nullopt) << datagram.toStdString();
}

TEST(DiscoveryProtocol, TakesOnlyTheAnswerToItsOwnRequest) {
    const QByteArray answer = Protocol::response(nonce, "192.168.1.20");
    EXPECT_EQ(answer, R"({"protocol":"MEROVIA_DISCOVERY_R5","nonce":"00112233445566778899aabbccddeeff",)"
                      R"("host":"192.168.1.20","port":8787})");
    EXPECT_EQ(Protocol::responseAddress(answer, nonce), "192.168.1.20:8787");

    const std::pair<const char*, const char*> damages[] = {
        {"8787", "\"8787\""},        {"8787", "8787.5"}, {"8787", "80"}, {"R5", "R4"},
        {"192.168.1.20", "8.8.8.8"}, {"eeff", "ee00"},   {"{", "["},
    };
    for (const auto& [from, to] : damages)
        EXPECT_EQ(Protocol::responseAddress(QByteArray(answer).replace(from, to), nonce), std::nullopt) << to;
}

} // namespace
} // namespace merovia::test
