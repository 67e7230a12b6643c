#include "features/server/services/http_listener.h"

#include "core/runtime/periods.h"
#include "features/server/services/client_turns.h"
#include "features/server/services/memory_budget.h"
#include "os/resources.h"
#include "os/sockets.h"
#include "os/system.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <thread>

namespace merovia {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// The workers share one database connection with the desk, which more of them would only keep waiting.
constexpr int workerCount = 3;
constexpr int costlyWorkerCount = 2;

// A client needs a login or two at a time; what waits beyond this is refused as busy. Connections that the
// client gave up on still wait for their turn, and would else pile up while it sends again and again.
constexpr int costlyWaitingPerAddress = 32;

// After a burst of this much, the freed memory is handed back to the system rather than kept for the next.
constexpr qint64 burstSize = 4 * 1024 * 1024;

const char* const busyMessage = "Sunucu şu anda yoğun. Lütfen biraz sonra tekrar deneyin.";

constexpr std::pair<const char*, const char*> securityHeaders[] = {
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Content-Security-Policy",
     "default-src 'self'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'"},
};

/// A body that holds what has arrived of it. Beast's own string body makes room for the whole declared length
/// at once, so that a client could make the server hold two mebibytes by saying so and then send a byte a
/// second.
struct ArrivingBody {
    using value_type = std::string;

    static std::uint64_t size(const value_type& body) { return body.size(); }

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(http::header<isRequest, Fields>&, value_type& body) : body_(body) {}

        void init(const boost::optional<std::uint64_t>& length, beast::error_code& error) {
            declared_ = length.value_or(0);
            error = {};
        }

        template <class Buffers>
        std::size_t put(const Buffers& buffers, beast::error_code& error) {
            const std::size_t arriving = beast::buffer_bytes(buffers);
            const std::size_t needed = body_.size() + arriving;
            if (needed > body_.capacity()) {
                // Doubling keeps the copies few; the declared length, where there is one, is the most needed.
                // A string's own reserve may round up past it, one made anew takes what it is asked for.
                const std::size_t doubled = std::max<std::size_t>(2 * body_.capacity(), 512);
                value_type grown;
                grown.reserve(std::max(needed, declared_ ? std::min(doubled, declared_) : doubled));
                grown.append(body_);
                body_.swap(grown);
            }
            for (const auto buffer : beast::buffers_range_ref(buffers))
                body_.append(static_cast<const char*>(buffer.data()), buffer.size());
            error = {};
            return arriving;
        }

        void finish(beast::error_code& error) { error = {}; }

    private:
        value_type& body_;
        std::size_t declared_ = 0;
    };
};

using RequestParser = http::request_parser<ArrivingBody>;

QString toText(beast::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<QString> headerOf(const http::request_header<>& message, beast::string_view name) {
    const auto field = message.find(name);
    return field == message.end() ? std::nullopt : std::optional(toText(field->value()));
}

/// Takes the body out of the message, so that it is held once.
ServerRequest toServerRequest(http::request<ArrivingBody>& message, const QString& clientAddress) {
    const QString target = toText(message.target());
    ServerRequest request = {
        .method = toText(message.method_string()),
        .path = target.section('?', 0, 0),
        .query = target.section('?', 1),
        .authorization = toText(message[http::field::authorization]),
        .idempotencyKey = headerOf(message, "Idempotency-Key"),
        .body = QByteArray::fromStdString(message.body()),
        .clientAddress = clientAddress,
    };
    std::string().swap(message.body());
    return request;
}

/// What is said to a request that could not be read; none when nobody is left to hear it.
std::optional<ServerResponse> refusalOf(const beast::error_code& error) {
    if (error == http::error::body_limit)
        return ServerResponse::error(413, "İstek içeriği çok büyük.");
    if (error == http::error::header_limit || error == http::error::buffer_overflow)
        return ServerResponse::error(431, "İstek başlıkları çok büyük.");
    const bool isMalformed = error.category() == make_error_code(http::error::bad_method).category() &&
                             error != http::error::end_of_stream;
    return isMalformed ? std::optional(ServerResponse::error(400, invalidRequestMessage)) : std::nullopt;
}

/// Where requests are answered, and the memory that their bodies and answers may hold.
struct Workers {
    HttpListener::Handlers handlers;
    MemoryBudget budget{{.total = HttpListener::memoryLimit,
                         .perAddress = HttpListener::memoryLimitPerAddress,
                         .burst = burstSize},
                        os::releaseFreedMemory};
    asio::thread_pool ordinary{workerCount};
    std::optional<ClientTurns> costly{std::in_place, costlyWorkerCount, costlyWaitingPerAddress};
};

/// What the connections from one address share.
struct Client {
    QString address;
};

/// One connection. It is used on the listener's thread only, and lives while it reads, writes or is answered.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, std::shared_ptr<Client> client, Workers& workers)
        : stream_(std::move(socket)), client_(std::move(client)), workers_(workers) {}

    const std::shared_ptr<Client>& client() const { return client_; }
    std::chrono::steady_clock::time_point waitingSince() const { return waitingSince_; }
    bool isOpen() const { return stream_.socket().is_open(); }

    void close() {
        isAbandoned_ = true;
        stream_.close();
    }

    void readRequest() {
        waitingSince_ = std::chrono::steady_clock::now();
        parser_.emplace();
        parser_->header_limit(HttpListener::headerLimit);
        parser_->body_limit(HttpListener::bodyLimit);
        // One deadline for the whole request: a client that trickles bytes gains no time.
        deadline_ = waitingSince_ + periods().requestArrivalLimit;
        stream_.expires_at(deadline_);
        http::async_read_header(stream_, buffer_, *parser_, then(&Connection::readBody));
    }

private:
    using Step = void (Connection::*)(beast::error_code, size_t);
    using Continuation = std::function<void(beast::error_code, size_t)>;

    Continuation then(Step step) { return beast::bind_front_handler(step, shared_from_this()); }

    void readBody(beast::error_code error, size_t size) {
        // The parser holds the request line and the fields to the limit each by itself.
        if (!error && size > HttpListener::headerLimit)
            error = http::error::header_limit;
        if (error || parser_->is_done())
            return handOver(error, size);
        bodySince_ = std::chrono::steady_clock::now();
        // Else the buffer, as large as the headers needed, would take a long body half a kibibyte at a time.
        buffer_.reserve(static_cast<size_t>(std::min<std::uint64_t>(
            parser_->content_length().value_or(HttpListener::headerLimit), HttpListener::headerLimit)));
        readSomeBody();
    }

    /// Reads on while the body arrives fast enough, and lets its share of the budget follow what it holds.
    void readSomeBody() {
        // The parser has already refused a declared length over the limit.
        const qint64 arrived = static_cast<qint64>(parser_->get().body().size());
        const auto nextByteDue =
            bodySince_ + periods().bodyRateGrace +
            std::chrono::milliseconds((arrived + 1) * 1000 / HttpListener::minimumBodyRate);
        stream_.expires_at(std::min(deadline_, nextByteDue));
        http::async_read_some(stream_, buffer_, *parser_, then(&Connection::bodyArrived));
    }

    void bodyArrived(beast::error_code error, size_t size) {
        if (error)
            return handOver(error, size);
        if (!holdsTheBody()) {
            std::string().swap(parser_->get().body());
            // The rest is read and dropped after the answer, so the client hears it (see discardTheRest).
            staysOpen_ = false;
            return write(ServerResponse::error(503, busyMessage));
        }
        if (parser_->is_done())
            return handOver(error, size);
        readSomeBody();
    }

    /// A body up to the connection's allowance is the connection's own.
    bool holdsTheBody() {
        const qint64 held = static_cast<qint64>(parser_->get().body().capacity());
        if (held <= HttpListener::connectionAllowance)
            return true;
        if (share_)
            return share_->tryGrowTo(held);
        share_ = workers_.budget.tryTake(client_->address, held);
        return share_.has_value();
    }

    void handOver(beast::error_code error, size_t) {
        staysOpen_ = !error && parser_->keep_alive();
        if (error) {
            if (const std::optional<ServerResponse> refusal = refusalOf(error))
                write(*refusal);
            return;
        }

        waitingSince_ = std::chrono::steady_clock::time_point::max();
        ServerRequest request = toServerRequest(parser_->get(), client_->address);
        const bool isCostly = workers_.handlers.isCostly(request);
        auto work = [self = shared_from_this(), request = std::move(request)]() mutable {
            answer(std::move(self), request);
        };
        if (!isCostly)
            asio::post(workers_.ordinary, std::move(work));
        else if (!workers_.costly->tryPost(client_->address, std::move(work)))
            write(ServerResponse::error(503, busyMessage));
    }

    /// Runs on a worker, and hands the connection back so that it is never destroyed there.
    static void answer(std::shared_ptr<Connection> self, const ServerRequest& request) {
        ServerResponse response =
            self->isAbandoned_ ? ServerResponse() : self->workers_.handlers.answer(request);
        const auto listenerThread = self->stream_.get_executor();
        asio::post(listenerThread,
                   [self = std::move(self), response = std::move(response)] { self->write(response); });
    }

    void write(const ServerResponse& response) {
        waitingSince_ = std::chrono::steady_clock::now();
        share_.reset();
        if (response.body.size() > HttpListener::connectionAllowance) {
            share_ = workers_.budget.tryTake(client_->address, response.body.size());
            if (!share_)
                return write(ServerResponse::error(503, busyMessage));
        }
        response_.emplace(static_cast<http::status>(response.status), 11, response.body.toStdString());
        response_->set(http::field::content_type, response.contentType.constData());
        for (const auto& [name, value] : securityHeaders)
            response_->set(name, value);
        staysOpen_ = staysOpen_ && parser_->get().version() == 11;
        response_->keep_alive(staysOpen_);
        response_->prepare_payload();
        if (parser_->get().method() == http::verb::head)
            response_->body().clear();
        stream_.expires_after(periods().requestArrivalLimit);
        http::async_write(stream_, *response_, then(&Connection::goOn));
    }

    void goOn(beast::error_code error, size_t) {
        response_.reset();
        share_.reset();
        if (!error && staysOpen_) {
            readRequest();
        } else if (!error) {
            stream_.socket().shutdown(tcp::socket::shutdown_send, error);
            buffer_.clear();
            discardTheRest(error, 0);
        }
    }

    /// Closing with bytes unread would reset the connection, and the client could lose the answer with it
    /// (RFC 9112, section 9.6).
    void discardTheRest(beast::error_code error, size_t) {
        if (!error)
            stream_.async_read_some(buffer_.prepare(HttpListener::headerLimit),
                                    then(&Connection::discardTheRest));
    }

    beast::tcp_stream stream_;
    std::shared_ptr<Client> client_;
    Workers& workers_;
    beast::flat_buffer buffer_{4 * HttpListener::headerLimit};
    std::optional<RequestParser> parser_;
    std::optional<http::response<http::string_body>> response_;
    std::optional<MemoryBudget::Share> share_; ///< for the body being read or answered, or the long answer
    std::chrono::steady_clock::time_point waitingSince_; ///< for the client; never, while a worker has it
    std::chrono::steady_clock::time_point deadline_;     ///< of the request being read
    std::chrono::steady_clock::time_point bodySince_;
    bool staysOpen_ = false;
    std::atomic<bool> isAbandoned_ = false;
};

using Connections = std::vector<std::shared_ptr<Connection>>;

Connection& mostExpendableOf(const Connections& connections) {
    std::map<const Client*, int> held;
    for (const auto& connection : connections)
        ++held[connection->client().get()];
    return **std::ranges::min_element(connections, {}, [&held](const auto& connection) {
        return std::pair(-held[connection->client().get()], connection->waitingSince());
    });
}

} // namespace

/// The acceptor, the thread that runs the sockets, and the workers.
class HttpListener::Engine {
public:
    Engine(const tcp::endpoint& endpoint, Handlers handlers) : workers_{.handlers = std::move(handlers)} {
        acceptor_.open(endpoint.protocol());
        // On Linux this only skips the wait after a stop; on Windows it would share the port with others.
        acceptor_.set_option(tcp::acceptor::reuse_address(os::currentSystem() != os::System::Windows));
        acceptor_.bind(endpoint);
        acceptor_.listen();
        os::keepFromChildProcesses(acceptor_.native_handle());
        accept();
        thread_ = std::thread([this] { context_.run(); });
    }

    qint64 memoryHeld() const { return workers_.budget.heldInTotal(); }

    ~Engine() {
        context_.stop();
        thread_.join();
        for (const auto& connection : openConnections())
            connection->close();
        workers_.ordinary.join();
        workers_.costly.reset();
    }

private:
    void accept() {
        acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error)
                return workers_.handlers.failed(Failure(QString::fromLocal8Bit(error.message().c_str())));
            admit(std::move(socket));
            accept();
        });
    }

    void admit(tcp::socket socket) {
        os::keepFromChildProcesses(socket.native_handle());
        beast::error_code error;
        socket.set_option(tcp::no_delay(true), error);
        const tcp::endpoint peer = socket.remote_endpoint(error);
        const QString address = error ? "bilinmeyen" : QString::fromStdString(peer.address().to_string());

        const Connections open = openConnections();
        if (std::ssize(open) >= connectionLimit)
            mostExpendableOf(open).close();
        const auto connection =
            std::make_shared<Connection>(std::move(socket), clientAt(address, open), workers_);
        connections_.assign(open.begin(), open.end());
        connections_.push_back(connection);
        connection->readRequest();
    }

    std::shared_ptr<Client> clientAt(const QString& address, const Connections& open) {
        for (const auto& connection : open) {
            if (connection->client()->address == address)
                return connection->client();
        }
        return std::make_shared<Client>(Client{address});
    }

    Connections openConnections() const {
        Connections open;
        for (const auto& entry : connections_) {
            if (auto connection = entry.lock(); connection && connection->isOpen())
                open.push_back(std::move(connection));
        }
        return open;
    }

    Workers workers_; // outlives the context, whose pending steps hold the connections
    asio::io_context context_{1};
    tcp::acceptor acceptor_{context_};
    std::vector<std::weak_ptr<Connection>> connections_;
    std::thread thread_;
};

HttpListener::HttpListener(const QString& address, quint16 port, Handlers handlers) {
    try {
        const tcp::endpoint endpoint(asio::ip::make_address_v4(address.toStdString()), port);
        engine_ = std::make_unique<Engine>(endpoint, std::move(handlers));
    } catch (const boost::system::system_error& error) {
        throw BindError(QString::fromLocal8Bit(error.code().message().c_str()));
    }
}

HttpListener::~HttpListener() = default;

qint64 HttpListener::memoryHeld() const {
    return engine_->memoryHeld();
}

} // namespace merovia
