#include "core/runtime/periods.h"
#include "features/server/services/http_listener.h"
#include "support/test.h"

#include <QTcpSocket>

#include <future>
#include <list>

#include <sys/socket.h>

namespace merovia::test {
namespace {

using testing::Not;

constexpr quint16 port = 8787;
constexpr const char* lastRequest = "GET /last HTTP/1.1\r\nConnection: close\r\n\r\n";

/// A client that sends whatever bytes it likes.
class RawClient : public QTcpSocket {
public:
    explicit RawClient(const QByteArray& bytes, const char* ownAddress = "127.0.0.1") {
        bind(QHostAddress(ownAddress));
        connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(waitForConnected());
        send(bytes);
    }

    void send(const QByteArray& bytes) {
        write(bytes);
        while (bytesToWrite() > 0 && waitForBytesWritten()) {
        }
    }

    /// Everything that comes until the server closes the connection.
    QString hearOut() {
        while (waitForReadyRead(20'000)) {
        }
        EXPECT_EQ(state(), UnconnectedState);
        return readAll();
    }
};

QByteArray post(qsizetype size, const QByteArray& path = "/") {
    return "POST " + path + " HTTP/1.1\r\nConnection: close\r\nContent-Length: " + QByteArray::number(size) +
           "\r\n\r\n" + QByteArray(size, 'x');
}

class HttpListenerTest : public SchoolTest {
protected:
    ~HttpListenerTest() override { openGate(); }

    void openGate() {
        if (!isGateOpen_.exchange(true))
            gate_.set_value();
    }

    ServerResponse answer(const ServerRequest& request) {
        ++answered;
        if (request.path == "/costly")
            gateIsOpen_.wait();
        if (request.path == "/long")
            return {.contentType = "text/plain",
                    .body = QByteArray(HttpListener::memoryLimitPerAddress, 'y')};
        return ServerResponse::json(
            {{"path", request.path}, {"query", request.query}, {"size", request.body.size()}});
    }

    std::atomic<int> answered = 0;

private:
    std::atomic<bool> isGateOpen_ = false;
    std::promise<void> gate_;
    std::shared_future<void> gateIsOpen_ = gate_.get_future();

protected:
    std::optional<HttpListener> listener{
        std::in_place, "127.0.0.1", port,
        HttpListener::Handlers{
            .answer = [this](const ServerRequest& request) { return answer(request); },
            .isCostly = [](const ServerRequest& request) { return request.path == "/costly"; }}};
};

TEST_F(HttpListenerTest, AnswersRequestsInTurnOnOneConnection) {
    const QString heard =
        RawClient(QByteArray("HEAD /head HTTP/1.1\r\n\r\n") +
                  "POST /a?b=1?c HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n" +
                  lastRequest)
            .hearOut();

    EXPECT_EQ(heard.count("HTTP/1.1 200 OK"), 3);
    EXPECT_THAT(heard, Not(Holds("/head")));
    EXPECT_THAT(heard, Holds(R"({"path":"/a","query":"b=1?c","size":3}HTTP/1.1)"));
    for (const char* header :
         {"Cache-Control: no-store", "X-Content-Type-Options: nosniff", "X-Frame-Options: DENY",
          "Referrer-Policy: no-referrer", "Content-Security-Policy: default-src 'self'; "})
        EXPECT_EQ(heard.count(header), 3) << header;
}

TEST_F(HttpListenerTest, RefusesWhatIsMalformedOrTooLargeAndGoesOn) {
    const QByteArray filler(HttpListener::headerLimit, 'a');
    const QByteArray chunk = "100000\r\n" + QByteArray(0x100000, 'x') + "\r\n";
    const std::pair<QByteArray, const char*> cases[] = {
        {post(HttpListener::bodyLimit + 1), "413"},
        {post(20 * HttpListener::bodyLimit), "413"},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk.repeated(3), "413"},
        {"GET / HTTP/1.1\r\nCookie: " + filler + "\r\n\r\n", "431"},
        {"GET /" + filler.repeated(10), "431"},
        {"GET /" + filler.left(9000) + " HTTP/1.1\r\nCookie: " + filler.left(9000) + "\r\n\r\n", "431"},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "400"},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "400"},
        {"\x16\x03\x01\x02\xff\r\n\r\n", "400"},
    };
    for (const auto& [bytes, status] : cases) {
        const QString heard = RawClient(bytes).hearOut();
        EXPECT_EQ(heard.section(' ', 1, 1), status) << bytes.left(60).toStdString();
        EXPECT_THAT(heard, Holds("\r\n\r\n{\"error\":\"İstek "));
    }
    EXPECT_EQ(answered, 0);
    EXPECT_THAT(RawClient(post(HttpListener::bodyLimit)).hearOut(), Holds(R"("size":2097152)"));
}

TEST_F(HttpListenerTest, TricklingBytesBuysNoTime) {
    listener.reset();
    periods().requestArrivalLimit = 200ms;
    listener.emplace("127.0.0.1", port, HttpListener::Handlers());
    RawClient trickler("POST / HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n");

    EXPECT_TRUE(waitUntil([&] {
        trickler.write("x");
        return trickler.state() == QTcpSocket::UnconnectedState;
    }));
}

TEST_F(HttpListenerTest, StalledClientsMakeRoomAtTheirOwnCost) {
    RawClient slowPhone("GET /phone HTTP/1.1\r\n", "127.0.0.2");
    std::list<RawClient> stalled;
    for (int index = 0; index < HttpListener::connectionLimit + 20; ++index)
        stalled.emplace_back("GET / HTT");

    EXPECT_THAT(RawClient(lastRequest).hearOut(), Holds("/last"));
    EXPECT_EQ(stalled.front().hearOut(), "");
    slowPhone.send("Connection: close\r\n\r\n");
    EXPECT_THAT(slowPhone.hearOut(), Holds("/phone"));

    listener.reset();
    EXPECT_EQ(stalled.back().hearOut(), "");
}

TEST_F(HttpListenerTest, AFloodOfCostlyRequestsHoldsOneWorker) {
    const QByteArray costly = "POST /costly HTTP/1.1\r\n\r\n";
    std::list<RawClient> flood;
    for (int index = 0; index < 20; ++index)
        flood.emplace_back(costly);
    ASSERT_TRUE(waitUntil([this] { return answered == 1; }));

    EXPECT_THAT(RawClient(lastRequest).hearOut(), Holds("/last"));
    const RawClient otherPhone(costly, "127.0.0.2");
    EXPECT_TRUE(waitUntil([this] { return answered == 3; }));
}

TEST_F(HttpListenerTest, WhatOneAddressAndAllTogetherHoldIsBounded) {
    const qsizetype size = HttpListener::bodyLimit;
    const int bodiesInAShare = static_cast<int>(HttpListener::memoryLimitPerAddress / size);
    const auto hold = [&](const char* address) {
        // The first is answered, slowly; the rest wait behind it with their bodies.
        std::list<RawClient> held;
        for (int index = 0; index < bodiesInAShare; ++index)
            held.emplace_back(post(size, "/costly"), address);
        return held;
    };
    const QString busy = "HTTP/1.1 503 Service Unavailable";
    // The bodies sent last may still lie in the socket, not yet taken from the budget.
    const auto isRefused = [&](const QByteArray& request, const char* address) {
        return waitUntil([&] { return RawClient(request, address).hearOut().startsWith(busy); });
    };

    std::list<RawClient> first = hold("127.0.0.1");
    EXPECT_TRUE(isRefused(post(size), "127.0.0.1"));
    EXPECT_THAT(RawClient(post(size), "127.0.0.1").hearOut(),
                Holds("\r\n\r\n{\"error\":\"Sunucu şu anda yoğun. Lütfen biraz sonra tekrar deneyin.\"}"));
    EXPECT_THAT(RawClient(post(size), "127.0.0.2").hearOut(), Holds(R"("size":2097152)"));

    std::list<RawClient> second = hold("127.0.0.2");
    std::list<RawClient> third = hold("127.0.0.3");
    EXPECT_TRUE(isRefused(post(size), "127.0.0.4"));
    EXPECT_THAT(RawClient(post(1000), "127.0.0.4").hearOut(), Holds(busy));
    // A request without a body takes nothing, and its short answer is the connection's own.
    EXPECT_THAT(RawClient(lastRequest, "127.0.0.4").hearOut(), Holds("/last"));

    openGate();
    for (std::list<RawClient>* clients : {&first, &second, &third}) {
        for (RawClient& held : *clients)
            EXPECT_THAT(held.hearOut(), Holds(R"("size":2097152)"));
    }
    EXPECT_THAT(RawClient(post(size), "127.0.0.4").hearOut(), Holds(R"("size":2097152)"));

    // An answer counts as well: one longer than a share is sent while it is the address's only one.
    const QByteArray longAnswer = "GET /long HTTP/1.1\r\nConnection: close\r\n\r\n";
    RawClient unread(longAnswer, "127.0.0.5");
    ASSERT_TRUE(unread.waitForReadyRead(20'000)); // its answer is being written, and holds its bytes
    EXPECT_THAT(RawClient(longAnswer, "127.0.0.5").hearOut(), Holds(busy));
    const QString wholeAnswer = "\r\n\r\n" + QString(HttpListener::memoryLimitPerAddress, 'y');
    EXPECT_TRUE(unread.hearOut().endsWith(wholeAnswer));
    EXPECT_TRUE(RawClient(longAnswer, "127.0.0.5").hearOut().endsWith(wholeAnswer));
}

TEST_F(HttpListenerTest, ABodyLeftHalfSentIsGivenBackWhenItsClientGoes) {
    const qsizetype size = HttpListener::bodyLimit;
    const int bodiesInAShare = static_cast<int>(HttpListener::memoryLimitPerAddress / size);
    const char* address = "127.0.0.6";
    std::list<RawClient> halfSent;
    for (int index = 0; index < bodiesInAShare; ++index)
        halfSent.emplace_back(post(size).left(1000), address);
    const auto isAnswered = [&] {
        return RawClient(post(size), address).hearOut().contains(R"("size":2097152)");
    };
    // The last of them may not yet have taken its share.
    EXPECT_TRUE(waitUntil([&] { return RawClient(post(size), address).hearOut().contains(" 503 "); }));

    // One client resets its connection, as a phone that loses its network does; another closes it.
    const linger reset = {.l_onoff = 1, .l_linger = 0};
    RawClient& resetting = halfSent.front();
    ::setsockopt(static_cast<int>(resetting.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    resetting.abort();
    EXPECT_TRUE(waitUntil(isAnswered));
    halfSent.back().disconnectFromHost();
    EXPECT_TRUE(waitUntil(isAnswered));
}

} // namespace
} // namespace merovia::test
