/*
 * Runs HttpClient against a local ScriptedServer whose handler supplies the raw bytes of each
 * answer, or none. An HTTP status of any kind tried here is a normal result, while trouble with
 * the connection, the size or the time is thrown as an exception of its own type. The requests
 * that the server has recorded show how often the client really sent something.
 */
#include "core/net/http_client.h"
#include "support/scripted_server.h"
#include "support/test.h"

#include <future>

namespace merovia::test {
namespace {

using Request = ScriptedServer::Request;

QUrl urlOf(const ScriptedServer& server) {
    return QUrl("http://" + server.address() + "/yol?a=1");
}

TEST(Http, EveryStatusIsAnAnswerWithItsBodyAndNoRedirectOrProxyIsFollowed) {
    // Nothing is expected to listen on port 1, so a client that heeded this variable would fail on
    // every request.
    qputenv("http_proxy", "http://127.0.0.1:1");
    for (const int status : {200, 302, 400, 401, 404, 500}) {
        const ScriptedServer server([status](const Request& request) {
            // Location goes with every status, so a followed redirect would show up as another
            // request. The body is echoed to test large content both ways.
            return ScriptedServer::answer(status, request.body, "Location: /baska\r\n");
        });
        const QByteArray body(100'000, 'x');
        const HttpAnswer answer = HttpClient::send(
            {.method = "PUT", .url = urlOf(server), .headers = {{"X-Ad", "1"}}, .body = body});
        EXPECT_EQ(answer.status, status);
        EXPECT_EQ(answer.body.size(), body.size()) << status;
        ASSERT_EQ(server.requests("PUT /yol?a=1").size(), 1u);
        EXPECT_THAT(server.requests().back().head, Holds("X-Ad: 1"));
    }
    // The environment belongs to the whole process and would otherwise reach later tests.
    qunsetenv("http_proxy");
}

TEST(Http, ARequestWhoseAnswerIsLostIsNotSentAgain) {
    // Empty bytes mean that no answer arrives. The client cannot tell whether the POST was carried
    // out, and sending it again might do the work twice.
    const ScriptedServer server([](const Request&) { return QByteArray(); });
    EXPECT_THROW(HttpClient::send({.method = "POST", .url = urlOf(server), .body = "{}"}), NetworkError);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(Http, BrokenAndOversizedAnswersAreTypedFailures) {
    const auto ask = [](const QByteArray& bytes) {
        const ScriptedServer server([&](const Request&) { return bytes; });
        HttpClient::send({.url = urlOf(server), .maximumAnswerBytes = 1000});
    };
    EXPECT_THROW(ask("merhaba\r\n\r\n"), NetworkError);
    // Nine bytes are announced and three arrive, which must not pass for a complete answer.
    EXPECT_THROW(ask("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nyar"), NetworkError);
    // The announced length alone is enough for a refusal; no body follows.
    EXPECT_THROW(ask("HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n"), AnswerTooLargeError);
    // Without an announced length the bytes have to be counted as they come in. Exactly 1000 are
    // still allowed.
    EXPECT_THROW(ask("HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1001, 'x')), AnswerTooLargeError);
    EXPECT_NO_THROW(ask("HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1000, 'x')));
    EXPECT_EQ(messageOf<NetworkError>([] { HttpClient::send({.url = QUrl("http://127.0.0.1:1/")}); }),
              "Bağlantı reddedildi.");
}

TEST(Http, CredentialsAnswerAChallengeOnce) {
    const ScriptedServer server([](const Request& request) {
        // The handler looks at the user name alone; the password and the digest are not checked.
        const bool accepted = request.head.contains("Digest username=\"dogru\"");
        return ScriptedServer::answer(accepted ? 200 : 401, "",
                                      "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth\"\r\n");
    });
    EXPECT_EQ(HttpClient::send({.url = urlOf(server), .credentials = {{"yanlis", "p"}}}).status, 401);
    // One request draws the challenge and one answers it. The second 401 is then returned instead
    // of being tried again.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(HttpClient::send({.url = urlOf(server), .credentials = {{"dogru", "p"}}}).status, 200);
}

TEST(Http, ASilentPeerEndsWithTheTimeLimitOrTheProcess) {
    const ScriptedServer server([](const Request&) { return std::nullopt; });
    auto patient = std::async([&] { HttpClient::send({.url = urlOf(server), .timeLimit = 200s}); });
    // The interruption must hit a request that is under way, so wait until the server has received
    // it.
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }));
    EXPECT_THROW(HttpClient::send({.url = urlOf(server), .timeLimit = 30ms}), TimeoutError);

    // Creating this object ends the waiting request; without it, get() would block until the 200 s
    // limit.
    const HttpClient::Interruption interruption;
    EXPECT_THROW(patient.get(), NetworkError);
}

} // namespace
} // namespace merovia::test
