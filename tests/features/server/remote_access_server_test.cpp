/*
 * Starts and stops the process's one RemoteAccessServer and watches it from outside: over HTTP, by
 * discovery broadcast, through the error log and by binding its ports. The tests take the
 * machine's address away or move it with scoped OwnAddress objects, and shorten the server's waits
 * through periods() before start(). What happens in the background is awaited with waitUntil. The
 * fixture stops the server after a test, because the instance outlives it.
 */
#include "core/net/http_client.h"
#include "core/runtime/periods.h"
#include "features/discovery/services/local_server_discovery_client.h"
#include "features/server/services/remote_access_server.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/server_test.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <sys/socket.h>

#include <thread>

namespace merovia::test {
namespace {

constexpr const char* nextAddress = "192.168.77.11";
constexpr const char* nextBaseUrl = "http://192.168.77.11:8787";

/// Makes the listening socket fail from outside, as a broken network stack would.
void breakListener() {
    // The entries are named after descriptor numbers, so toInt() gives the descriptor back.
    // QDir::System is needed because Qt counts sockets as system files and would leave them out.
    for (const QString& descriptor : QDir("/proc/self/fd").entryList(QDir::System | QDir::Files)) {
        int isListening = 0;
        socklen_t size = sizeof isListening;
        // The call fails on a descriptor that is no socket, which is then skipped. Using
        // shutdown() rather than close() leaves the descriptor with its owner. Other listeners of
        // this process are hit too, so a test must hold none when it calls this.
        if (getsockopt(descriptor.toInt(), SOL_SOCKET, SO_ACCEPTCONN, &isListening, &size) == 0 &&
            isListening)
            shutdown(descriptor.toInt(), SHUT_RDWR);
    }
}

class RemoteAccessServerTest : public SchoolTest {
protected:
    ~RemoteAccessServerTest() override { server.stop(); }

    RemoteAccessServer& server = RemoteAccessServer::instance();
    const QHostAddress host{RunningServer::host};
};

TEST_F(RemoteAccessServerTest, ServesAndIsFoundUntilItStopsAndThenForgetsItsSessions) {
    EXPECT_EQ(server.start(), RunningServer::baseUrl);
    EXPECT_EQ(Caller().get("/api/health").bytes,
              R"({"status":"ok","version":"0.6.60+89","release_name":"Vozi Didevada"})");
    EXPECT_EQ(LocalServerDiscoveryClient::askByBroadcast(20s), "192.168.77.10:8787");
    EXPECT_TRUE(QTcpServer().listen(QHostAddress::LocalHost, 8787)) << "only the school's address is bound";
    const Caller director = Caller::of(addUser(AppRoles::director));
    EXPECT_EQ(director.get("/api/me").status, 200);
    // Runs on past the stop: had the child inherited the listening socket, the port would stay
    // taken and the later listen() on it would fail.
    const Child startedMeanwhile({"sleep", "600"});

    server.stop();
    EXPECT_EQ(server.baseUrl(), std::nullopt);
    EXPECT_EQ(LocalServerDiscoveryClient::askByBroadcast(100ms), std::nullopt);
    EXPECT_TRUE(QTcpServer().listen(host, 8787));

    server.start();
    EXPECT_EQ(director.get("/api/me").status, 401);
}

TEST_F(RemoteAccessServerTest, LeavesThePortToAnotherProcessThatAnswersOnIt) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(host, 8787));
    // A listener already answers on the port, so start() returns the usual URL without serving,
    // and discovery stays silent. Once the other one closes, a second start() takes the port.
    EXPECT_EQ(server.start(), RunningServer::baseUrl);
    EXPECT_EQ(LocalServerDiscoveryClient::askByBroadcast(100ms), std::nullopt);

    other.close();
    server.start();
    EXPECT_EQ(Caller().get("/api/health").status, 200);
}

TEST_F(RemoteAccessServerTest, SaysWhatKeepsItFromStarting) {
    // The object lives only as long as the if statement, so the address is back for the steps
    // below.
    if (const OwnAddress noAddress; true) {
        EXPECT_EQ(server.start(), std::nullopt);
    }

    // An unshared bind on 8788 makes discovery alone fail: the server still starts, and the
    // failure goes to the log.
    QUdpSocket discoveryPort;
    ASSERT_TRUE(discoveryPort.bind(QHostAddress::AnyIPv4, 8788, QUdpSocket::DontShareAddress));
    EXPECT_EQ(server.start(), RunningServer::baseUrl);
    EXPECT_THAT(errorLog(), Holds("YEREL_AG_KESIF_BASLATMA"));
    server.stop();

    // Bound but not listening, so the port is taken and nobody answers on it. Unlike a port where
    // another process answers, this makes start() throw.
    QTcpSocket deafHolder;
    ASSERT_TRUE(deafHolder.bind(host, 8787, QTcpSocket::DontShareAddress));
    EXPECT_THAT(messageOf<StateError>([this] { server.start(); }), Holds("başlatılamadı"));
    EXPECT_EQ(server.baseUrl(), std::nullopt);
}

TEST_F(RemoteAccessServerTest, StartedBeforeTheNetworkHasAnAddressItServesOnceOneComesAndSaysSoMeanwhile) {
    periods().serverAddressCheck = 20ms;
    auto noAddress = std::make_optional<OwnAddress>();
    EXPECT_EQ(server.start(), std::nullopt);
    EXPECT_TRUE(server.lacksSchoolNetwork());
    // At 20ms a look there is time for about ten, yet the message is logged once.
    std::this_thread::sleep_for(200ms); // some looks at the adapters
    EXPECT_EQ(errorLog().count("Etkin özel IPv4 okul ağı bulunamadı."), 1);

    noAddress.reset();
    ASSERT_TRUE(waitUntil([this] { return server.baseUrl() == RunningServer::baseUrl; }));
    EXPECT_FALSE(server.lacksSchoolNetwork());
    EXPECT_EQ(Caller().get("/api/health").status, 200);
    EXPECT_EQ(LocalServerDiscoveryClient::askByBroadcast(20s), "192.168.77.10:8787");
}

TEST_F(RemoteAccessServerTest, FollowsItsAddressWhenItMovesAndTellsDiscovery) {
    periods().serverAddressCheck = 20ms;
    server.start();
    const Caller director = Caller::of(addUser(AppRoles::director));
    if (const OwnAddress noAddress; true) {
        ASSERT_TRUE(waitUntil([this] { return server.lacksSchoolNetwork(); }));
    }
    ASSERT_TRUE(waitUntil([this] { return !server.lacksSchoolNetwork(); }));
    EXPECT_EQ(director.get("/api/me").status, 200) << "the same address came back, with its sessions";
    EXPECT_EQ(errorLog().count("Etkin özel IPv4 okul ağı bulunamadı."), 1);

    const OwnAddress moved(nextAddress);
    ASSERT_TRUE(waitUntil([this] { return server.baseUrl() == nextBaseUrl; }));
    EXPECT_EQ(LocalServerDiscoveryClient::askByBroadcast(20s), "192.168.77.11:8787");
    EXPECT_EQ(HttpClient::send({.url = QUrl(nextBaseUrl + QString("/api/health"))}).status, 200);
}

TEST_F(RemoteAccessServerTest, BesideTheProcessThatServesThePortItLetsThatOneMoveFirst) {
    // Looks come about 2s and 4s after start(). The first falls within the 3s sleep, when nobody
    // listens at the new address, and must not take the port; the second finds the other process
    // there and only adopts the URL.
    periods().serverAddressCheck = 2s;
    QTcpServer other;
    ASSERT_TRUE(other.listen(host, 8787));
    ASSERT_EQ(server.start(), RunningServer::baseUrl);

    const OwnAddress moved(nextAddress);
    other.close();
    // The other process sees the new address only after this one has looked once.
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(other.listen(QHostAddress(nextAddress), 8787));
    ASSERT_TRUE(waitUntil([this] { return server.baseUrl() == nextBaseUrl; }));
    EXPECT_EQ(LocalServerDiscoveryClient::askByBroadcast(100ms), std::nullopt);
}

TEST_F(RemoteAccessServerTest, RestartsAfterAFailureAndGivesUpAfterFiveTries) {
    periods().serverRestartSecond = 1ms;
    server.start();
    breakListener();
    ASSERT_TRUE(waitUntil([] { return errorLog().contains("YEREL_SUNUCU_DINLEME"); }));
    ASSERT_TRUE(
        waitUntil([] { return messageOf([] { Caller().get("/api/health"); }) == "(nothing was thrown)"; }));

    // Without an address no restart can succeed, so the tries run up to the fifth.
    const OwnAddress noAddress;
    breakListener();
    ASSERT_TRUE(waitUntil([] { return errorLog().contains("Deneme: 5 / 5"); }));
    // This wait is meant to run out: for 200ms the count has to stay at five, with no sixth try.
    EXPECT_FALSE(waitUntil([] { return errorLog().count("YEREL_SUNUCU_YENIDEN_BASLATMA") != 5; }, 200ms));
    EXPECT_THAT(errorLog(), Holds("Yerel ag adresi bulunamadi."));
}

TEST_F(RemoteAccessServerTest, KeepsCheckingForOverdueCallsAfterAFailedCheck) {
    periods().overdueCheck = 5ms;
    addCall(addStudent().id, {.createdAt = Clock::now() - 301s});
    // Renamed before start(), so the check fails while the call is there to be found. Renaming it
    // back lets a later check write the alert.
    database().execute("ALTER TABLE admin_alerts RENAME TO hidden_alerts");
    server.start();
    ASSERT_TRUE(waitUntil([] { return errorLog().contains("MESAJ_GECIKME_KONTROLU"); }));

    database().execute("ALTER TABLE hidden_alerts RENAME TO admin_alerts");
    EXPECT_TRUE(waitUntil([] { return count("admin_alerts WHERE alert_type = 'YANITSIZ_CAGRI'") == 1; }));
    EXPECT_EQ(errorLog().count("MESAJ_GECIKME_KONTROLU"), 1);
}

} // namespace
} // namespace merovia::test
