/*
 * Runs a real HttpListener on the loopback interface and talks to it with hand-written bytes, so
 * that malformed, slow and half-sent requests can be tried as well as good ones. The fixture's
 * handlers echo the request as JSON, and can hold requests at a gate or slow them down to build up
 * a queue. Clients bind to different 127.0.0.x addresses to count as different clients for the
 * per-address limits. A test that needs other time limits destroys the listener, changes periods()
 * and starts it anew.
 */
#include "core/runtime/periods.h"
#include "features/server/services/http_listener.h"
#include "support/test.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <future>
#include <list>

#include <sys/socket.h>

namespace merovia::test {
namespace {

using testing::Not;

constexpr quint16 port = 8787;
// "Connection: close" makes the server hang up after its answer, which hearOut() needs in order to
// end.
constexpr const char* lastRequest = "GET /last HTTP/1.1\r\nConnection: close\r\n\r\n";

/// A client that sends whatever bytes it likes.
class RawClient : public QTcpSocket {
public:
    // Binding before connecting chooses the address the server sees; a plain connection to
    // localhost would come from 127.0.0.1.
    explicit RawClient(const QByteArray& bytes, const char* ownAddress = "127.0.0.1") {
        bind(QHostAddress(ownAddress));
        connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(waitForConnected());
        send(bytes);
    }

    void send(const QByteArray& bytes) {
        write(bytes);
        // write() only fills a buffer, so it is flushed here. The loop also ends when the server
        // closes early, as it may when refusing a long body.
        while (bytesToWrite() > 0 && waitForBytesWritten()) {
        }
    }

    /// Everything that comes until the server closes the connection.
    QString hearOut() {
        while (waitForReadyRead(20'000)) {
        }
        // waitForReadyRead() fails both on a timeout and on a disconnect; the state tells a closed
        // connection from one that merely went quiet.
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
    // Runs before the members are destroyed, so requests still waiting in answer() can finish
    // before the listener goes.
    ~HttpListenerTest() override { openGate(); }

    void openGate() {
        // A promise can be set only once, and a second set_value() would throw. The exchange lets
        // a test open the gate and the destructor call this again.
        if (!isGateOpen_.exchange(true))
            gate_.set_value();
    }

    // Requests are answered on several threads at once, so what this touches is atomic or guarded
    // by a mutex.
    ServerResponse answer(const ServerRequest& request) {
        // Counted before the gate, so the number includes requests that are still being held
        // there.
        ++answered;
        if (request.path == "/costly")
            gateIsOpen_.wait();
        if (request.path == "/hash") {
            // The delay lets a queue form. It lies outside the lock, so parallel requests do not
            // slow each other down.
            std::this_thread::sleep_for(20ms);
            const std::lock_guard lock(hashedMutex_);
            hashedBy.push_back(request.clientAddress);
        }
        if (request.path == "/long")
            return {.contentType = "text/plain",
                    .body = QByteArray(HttpListener::memoryLimitPerAddress, 'y')};
        // The size lets a test see that the body arrived whole without sending it back.
        return ServerResponse::json(
            {{"path", request.path}, {"query", request.query}, {"size", request.body.size()}});
    }

    HttpListener::Handlers handlers() {
        return {.answer = [this](const ServerRequest& request) { return answer(request); },
                .isCostly =
                    [](const ServerRequest& request) {
                        return request.path == "/costly" || request.path == "/hash";
                    }};
    }

    // Returns a copy, so a test can walk through it while more requests are being added.
    std::vector<QString> hashed() {
        const std::lock_guard lock(hashedMutex_);
        return hashedBy;
    }

    std::atomic<int> answered = 0;

private:
    std::mutex hashedMutex_;
    std::vector<QString> hashedBy; ///< the addresses of the "/hash" requests, in the order they were answered

    std::atomic<bool> isGateOpen_ = false;
    std::promise<void> gate_;
    // Shared, because more than one request may wait at the gate at the same time.
    std::shared_future<void> gateIsOpen_ = gate_.get_future();

protected:
    // Declared last, so it is built after everything its handlers use and destroyed before it.
    // Optional, so that a test can stop it and start another on the same port.
    std::optional<HttpListener> listener{std::in_place, "127.0.0.1", port, handlers()};
};

TEST_F(HttpListenerTest, AnswersRequestsInTurnOnOneConnection) {
    // All three requests go out in one write. Only the last asks to close, so the first two must
    // leave the connection open.
    const QString heard =
        RawClient(QByteArray("HEAD /head HTTP/1.1\r\n\r\n") +
                  "POST /a?b=1?c HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n" +
                  lastRequest)
            .hearOut();

    EXPECT_EQ(heard.count("HTTP/1.1 200 OK"), 3);
    // A HEAD answer has headers but no body, and the path would appear only in the body.
    EXPECT_THAT(heard, Not(Holds("/head")));
    // The query starts at the first "?", so the second stays in it. The size is that of the
    // decoded chunk, 3, and the next answer follows with no stray bytes between.
    EXPECT_THAT(heard, Holds(R"({"path":"/a","query":"b=1?c","size":3}HTTP/1.1)"));
    for (const char* header :
         {"Cache-Control: no-store", "X-Content-Type-Options: nosniff", "X-Frame-Options: DENY",
          "Referrer-Policy: no-referrer", "Content-Security-Policy: default-src 'self'; "})
        EXPECT_EQ(heard.count(header), 3) << header;
}

TEST_F(HttpListenerTest, RefusesWhatIsMalformedOrTooLargeAndGoesOn) {
    const QByteArray filler(HttpListener::headerLimit, 'a');
    // 0x100000 is 1 MiB, so three chunks make 3 MiB against a limit of 2 MiB. No length is
    // announced and no final chunk comes, so the refusal has to rest on what was received.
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
        // Most cases do not ask to close, yet hearOut() expects it: a refusal also ends the
        // connection.
        const QString heard = RawClient(bytes).hearOut();
        EXPECT_EQ(heard.section(' ', 1, 1), status) << bytes.left(60).toStdString();
        EXPECT_THAT(heard, Holds("\r\n\r\n{\"error\":\"İstek "));
    }
    // Refused requests never reach the handler. The next line shows that a body of exactly the
    // limit is still accepted.
    EXPECT_EQ(answered, 0);
    EXPECT_THAT(RawClient(post(HttpListener::bodyLimit)).hearOut(), Holds(R"("size":2097152)"));
}

TEST_F(HttpListenerTest, TricklingBytesBuysNoTime) {
    listener.reset();
    periods().requestArrivalLimit = 200ms;
    // The body never becomes complete, so no handler is needed.
    listener.emplace("127.0.0.1", port, HttpListener::Handlers());
    RawClient trickler("POST / HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n");

    // Each poll sends another byte. If arriving bytes renewed the deadline, the connection would
    // stay open far beyond 200 ms.
    EXPECT_TRUE(waitUntil([&] {
        trickler.write("x");
        return trickler.state() == QTcpSocket::UnconnectedState;
    }));
}

TEST_F(HttpListenerTest, StalledClientsMakeRoomAtTheirOwnCost) {
    RawClient slowPhone("GET /phone HTTP/1.1\r\n", "127.0.0.2");
    // A list builds each socket in place and never moves it; sockets can be neither copied nor
    // moved.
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
    // One of the 20 is at the gate and the rest wait. With "/last" and the other phone's request
    // the count becomes 1 + 1 + 1 = 3; a second worker given to the flood would push it past that.
    ASSERT_TRUE(waitUntil([this] { return answered == 1; }));

    EXPECT_THAT(RawClient(lastRequest).hearOut(), Holds("/last"));
    const RawClient otherPhone(costly, "127.0.0.2");
    EXPECT_TRUE(waitUntil([this] { return answered == 3; }));

    // Beyond what an address may leave waiting, it is told at once that the server is busy.
    int sentMore = 0;
    // An accepted request hears nothing while the gate is shut, so only a 503 ends the loop early.
    // The refused request is counted too, and without any refusal sentMore would reach 40 and fail
    // the check.
    for (bool isRefused = false; !isRefused && sentMore < 40; ++sentMore) {
        RawClient& more = flood.emplace_back(costly);
        isRefused = more.waitForReadyRead(500) && more.readAll().contains(" 503 ");
    }
    EXPECT_LE(sentMore, 20);
}

TEST_F(HttpListenerTest, CostlyRequestsOfTheAddressesTakeTurns) {
    std::list<RawClient> flood;
    for (int index = 0; index < 30; ++index) {
        flood.emplace_back("POST /hash HTTP/1.1\r\n\r\n", "127.0.0.1");
        flood.emplace_back("POST /hash HTTP/1.1\r\n\r\n", "127.0.0.2");
    }
    ASSERT_TRUE(waitUntil([this] { return hashed().size() >= 4; }));

    // Sixty requests are queued at 20 ms each. In plain arrival order the newcomer would be at
    // index 60, so with 4 done before it the difference would be 56. Taking turns keeps it to a
    // few, with some slack for requests that finish before it arrives.
    const size_t hashedBefore = hashed().size();
    EXPECT_THAT(RawClient("POST /hash HTTP/1.1\r\nConnection: close\r\n\r\n", "127.0.0.3").hearOut(),
                Holds("/hash"));
    // Each flooding address has had a turn at most while the third waited for its own.
    const std::vector<QString> order = hashed();
    const auto third = std::ranges::find(order, "127.0.0.3");
    ASSERT_NE(third, order.end());
    EXPECT_LE(third - order.begin() - static_cast<std::ptrdiff_t>(hashedBefore), 4);
}

TEST_F(HttpListenerTest, WhatOneAddressAndAllTogetherHoldIsBounded) {
    const qsizetype size = HttpListener::bodyLimit;
    const int bodiesInAShare = static_cast<int>(HttpListener::memoryLimitPerAddress / size);
    // Fills one address's share with bodies stuck behind the gate. The returned clients must be
    // kept, since closing their connections would give the memory back.
    const auto hold = [&](const QString& address) {
        // The first is answered, slowly; the rest wait behind it with their bodies.
        const qint64 heldBefore = listener->memoryHeld();
        std::list<RawClient> held;
        for (int index = 0; index < bodiesInAShare; ++index)
            held.emplace_back(post(size, "/costly"), qPrintable(address));
        EXPECT_TRUE(waitUntil(
            [&] { return listener->memoryHeld() == heldBefore + HttpListener::memoryLimitPerAddress; }));
        return held;
    };
    const QString busy = "HTTP/1.1 503 Service Unavailable";
    const auto isRefused = [&](const QByteArray& request, const char* address) {
        return RawClient(request, address).hearOut().startsWith(busy);
    };

    std::list<std::list<RawClient>> holders;
    holders.push_back(hold("127.0.0.1"));
    EXPECT_TRUE(isRefused(post(size), "127.0.0.1"));
    EXPECT_THAT(RawClient(post(size), "127.0.0.1").hearOut(),
                Holds("\r\n\r\n{\"error\":\"Sunucu şu anda yoğun. Lütfen biraz sonra tekrar deneyin.\"}"));
    // Another address has its own share, and "/" is not costly, so it is answered although the
    // gate is shut.
    EXPECT_THAT(RawClient(post(size), "127.0.0.2").hearOut(), Holds(R"("size":2097152)"));

    // Three addresses that hold all they may leave room for the others.
    holders.push_back(hold("127.0.0.2"));
    holders.push_back(hold("127.0.0.3"));
    EXPECT_THAT(RawClient(post(size), "127.0.0.4").hearOut(), Holds(R"("size":2097152)"));
    const int addressesInTheBudget =
        static_cast<int>(HttpListener::memoryLimit / HttpListener::memoryLimitPerAddress);
    for (int address = 4; address <= addressesInTheBudget; ++address)
        holders.push_back(hold(QString("127.0.0.%1").arg(address)));
    // This address holds nothing itself, so the refusal comes from the total alone.
    EXPECT_TRUE(isRefused(post(size), "127.0.0.20"));
    // A short request is never refused for what others hold: its body, like its short answer, is the
    // connection's own.
    EXPECT_THAT(RawClient(post(1000), "127.0.0.20").hearOut(), Holds(R"("size":1000)"));
    EXPECT_THAT(RawClient(lastRequest, "127.0.0.20").hearOut(), Holds("/last"));

    openGate();
    for (std::list<RawClient>& clients : holders) {
        for (RawClient& held : clients)
            EXPECT_THAT(held.hearOut(), Holds(R"("size":2097152)"));
    }
    // The same request that was refused above now passes, which shows that answered requests give
    // their memory back.
    EXPECT_THAT(RawClient(post(size), "127.0.0.20").hearOut(), Holds(R"("size":2097152)"));

    // An answer counts as well: one longer than a share is sent while it is the address's only one.
    const QByteArray longAnswer = "GET /long HTTP/1.1\r\nConnection: close\r\n\r\n";
    // The client reads only inside its wait calls, so the rest of the answer stays with the server
    // until hearOut() is called.
    RawClient unread(longAnswer, "127.0.0.21");
    ASSERT_TRUE(unread.waitForReadyRead(20'000)); // its answer is being written, and holds its bytes
    EXPECT_THAT(RawClient(longAnswer, "127.0.0.21").hearOut(), Holds(busy));
    const QString wholeAnswer = "\r\n\r\n" + QString(HttpListener::memoryLimitPerAddress, 'y');
    EXPECT_TRUE(unread.hearOut().endsWith(wholeAnswer));
    EXPECT_TRUE(RawClient(longAnswer, "127.0.0.21").hearOut().endsWith(wholeAnswer));
}

TEST_F(HttpListenerTest, ABodyHoldsWhatHasArrivedAndMustKeepArriving) {
    listener.reset();
    periods().bodyRateGrace = 500ms;
    listener.emplace("127.0.0.1", port, handlers());
    const QByteArray whole = post(HttpListener::bodyLimit);

    // Bodies said to be long hold only what has come of them, however many there are.
    std::list<RawClient> slow;
    // Together they announce 24 x 2 MiB = 48 MiB but send less than 24,000 bytes.
    for (int index = 0; index < 24; ++index)
        slow.emplace_back(whole.left(1000));
    EXPECT_THAT(RawClient(whole).hearOut(), Holds(R"("size":2097152)"));

    // Once the grace is over, a body that comes slower than the least rate is cut off unanswered.
    QElapsedTimer timer;
    timer.start();
    for (RawClient& client : slow)
        EXPECT_EQ(client.hearOut(), "");
    EXPECT_LT(timer.elapsed(), 10'000);
}

TEST_F(HttpListenerTest, ABodyLeftHalfSentIsGivenBackWhenItsClientGoes) {
    const qsizetype size = HttpListener::bodyLimit;
    const int bodiesInAShare = static_cast<int>(HttpListener::memoryLimitPerAddress / size);
    const char* address = "127.0.0.6";
    std::list<RawClient> halfSent;
    for (int index = 0; index < bodiesInAShare; ++index)
        halfSent.emplace_back(post(size).chopped(1000), address);
    // Sends a fresh request at each poll, because the server notices a lost client in its own
    // time.
    const auto isAnswered = [&] {
        return RawClient(post(size), address).hearOut().contains(R"("size":2097152)");
    };
    ASSERT_TRUE(waitUntil([&] { return listener->memoryHeld() == HttpListener::memoryLimitPerAddress; }));
    EXPECT_THAT(RawClient(post(size), address).hearOut(), Holds(" 503 "));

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
