#include "bench/polling_load.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace merovia::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// One client: a socket that stays open while the server keeps it so.
class Client {
public:
    Client(const QString& host, int port, const QString& token, const QString& ownAddress)
        : host_(host), port_(port), ownAddress_(ownAddress) {
        request_ = "GET /api/calls?after_id=0&active=1 HTTP/1.1\r\nHost: okul\r\nAuthorization: Bearer " +
                   token.toUtf8() + "\r\n\r\n";
    }
    ~Client() { disconnect(); }

    /// The status of one answer, or 0 when the connection broke.
    int ask() {
        if (socket_ < 0 && !connect())
            return 0;
        if (!sendAll(request_)) {
            disconnect();
            return 0;
        }
        const int status = readAnswer();
        if (status == 0)
            disconnect();
        return status;
    }

private:
    bool connect() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        ::inet_pton(AF_INET, qUtf8Printable(host_), &address.sin_addr);
        const int one = 1;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (!ownAddress_.isEmpty()) {
            sockaddr_in own{};
            own.sin_family = AF_INET;
            ::inet_pton(AF_INET, qUtf8Printable(ownAddress_), &own.sin_addr);
            if (::bind(socket_, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
                disconnect();
                return false;
            }
        }
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect() {
        if (socket_ >= 0)
            ::close(socket_);
        socket_ = -1;
        buffer_.clear();
    }

    bool sendAll(const QByteArray& bytes) const {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t now = ::send(socket_, bytes.constData() + sent,
                                       static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (now <= 0)
                return false;
            sent += now;
        }
        return true;
    }

    bool receive() {
        char chunk[16384];
        const ssize_t now = ::recv(socket_, chunk, sizeof chunk, 0);
        if (now <= 0)
            return false;
        buffer_.append(chunk, now);
        return true;
    }

    int readAnswer() {
        qsizetype headerEnd = -1;
        while ((headerEnd = buffer_.indexOf("\r\n\r\n")) < 0) {
            if (!receive())
                return 0;
        }
        const QByteArray header = buffer_.first(headerEnd).toLower();
        const int status = header.mid(9, 3).toInt();
        const qsizetype lengthAt = header.indexOf("content-length:");
        const qsizetype length =
            lengthAt < 0 ? 0
                         : header.mid(lengthAt + 15, header.indexOf("\r\n", lengthAt) - lengthAt - 15)
                               .trimmed()
                               .toLongLong();
        while (buffer_.size() < headerEnd + 4 + length) {
            if (!receive())
                return 0;
        }
        buffer_.remove(0, headerEnd + 4 + length);
        if (header.contains("connection: close"))
            disconnect();
        return status;
    }

    QString host_;
    int port_;
    QString ownAddress_;
    QByteArray request_;
    int socket_ = -1;
    QByteArray buffer_;
};

} // namespace

struct BackgroundPolling::State {
    std::atomic<bool> stopping = false;
    std::mutex mutex;
    PollingResult result;
    std::vector<std::jthread> threads;
    Clock::time_point startedAt = Clock::now();
};

BackgroundPolling::BackgroundPolling(const QString& host, int port, const QStringList& tokens,
                                     const QString& ownAddress)
    : state_(std::make_unique<State>()) {
    for (const QString& token : tokens) {
        state_->threads.emplace_back([state = state_.get(), host, port, token, ownAddress] {
            Client client(host, port, token, ownAddress);
            Samples latencies;
            int failures = 0;
            while (!state->stopping) {
                const Clock::time_point sentAt = Clock::now();
                const int status = client.ask();
                latencies.add(Clock::now() - sentAt);
                if (status != 200)
                    ++failures;
            }
            const std::lock_guard lock(state->mutex);
            state->result.latencies.add(latencies);
            state->result.failures += failures;
        });
    }
}

BackgroundPolling::~BackgroundPolling() {
    if (state_)
        stop();
}

PollingResult BackgroundPolling::stop() {
    state_->stopping = true;
    state_->threads.clear();
    const Milliseconds elapsed = Clock::now() - state_->startedAt;
    PollingResult result = std::move(state_->result);
    result.requestsPerSecond = static_cast<double>(result.latencies.count()) * 1000.0 / elapsed.count();
    state_.reset();
    return result;
}

PollingResult pollOpenCalls(const QString& host, int port, const QStringList& tokens,
                            std::chrono::seconds duration) {
    BackgroundPolling polling(host, port, tokens);
    std::this_thread::sleep_for(duration);
    return polling.stop();
}

} // namespace merovia::bench
