#include "core/runtime/periods.h"
#include "features/server/services/http_listener.h"
#include "support/test.h"

#include <QTcpSocket>

#include <future>
#include <list>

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

QByteArray post(qsizetype size) {
    return "POST / HTTP/1.1\r\nConnection: close\r\nContent-Length: " + QByteArray::number(size) +
           "\r\n\r\n" + QByteArray(size, 'x');
}

class HttpListenerTest : public SchoolTest {
protected:
    ~HttpListenerTest() override { gate_.set_value(); }

    ServerResponse answer(const ServerRequest& request) {
        ++answered;
        if (request.path == "/costly")
            gateIsOpen_.wait();
        return ServerResponse::json(
            {{"path", request.path}, {"query", request.query}, {"size", request.body.size()}});
    }

    std::atomic<int> answered = 0;

private:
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

} // namespace
} // namespace merovia::test
