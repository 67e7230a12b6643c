/*
 * Answers HTTP requests from a listener that lives on a thread of its own, so a test may block
 * while it waits for a reply. Each complete request is recorded and handed to the script, which
 * runs on that thread and decides the reply. The test's thread reads the records and the
 * connection counts, and mutex_ guards both. A reply ends with the closing of its connection.
 */
#include "support/scripted_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace merovia::test {

using namespace std::chrono_literals;

ScriptedServer::ScriptedServer(Script script, quint16 port) : script_(std::move(script)) {
    auto* listener = new QTcpServer;
    // Listening starts before the thread does, so the port is known once the constructor returns.
    // Port 0 lets the system pick a free one.
    listener->listen(QHostAddress::AnyIPv4, port);
    port_ = listener->serverPort();
    QObject::connect(listener, &QTcpServer::newConnection, listener, [this, listener] {
        while (QTcpSocket* socket = listener->nextPendingConnection()) {
            {
                const std::lock_guard lock(mutex_);
                mostConnections_ = std::max(mostConnections_, ++connections_);
            }
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                {
                    const std::lock_guard lock(mutex_);
                    --connections_;
                }
                socket->deleteLater();
            });
        }
    });
    // Moving works because the listener has no parent. Its handlers name the listener or a socket
    // as context and so run on the server's thread.
    listener->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, listener, &QObject::deleteLater);
    thread_.start();
}

ScriptedServer::~ScriptedServer() {
    // The handlers use this object's members, so the thread must have ended before those are
    // destroyed.
    thread_.quit();
    thread_.wait();
}

std::vector<ScriptedServer::Request> ScriptedServer::requests(const QString& lineStart) const {
    const std::lock_guard lock(mutex_);
    std::vector<Request> found = requests_;
    std::erase_if(found, [&](const Request& request) { return !request.line().startsWith(lineStart); });
    return found;
}

int ScriptedServer::mostConnectionsAtOnce() const {
    const std::lock_guard lock(mutex_);
    return mostConnections_;
}

// `headers` is inserted as it stands, so each header in it must end with its own "\r\n".
QByteArray ScriptedServer::answer(int status, const QByteArray& body, const QByteArray& headers) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nConnection: close\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void ScriptedServer::serve(QTcpSocket* socket) {
    static const QRegularExpression length("content-length: (\\d+)",
                                           QRegularExpression::CaseInsensitiveOption);
    // Peeking leaves the bytes in the socket, so each readyRead sees the request from its start
    // until it is whole. With a content length of 10 and 4 body bytes so far, it waits; without
    // that header the request is complete at the blank line.
    const QByteArray received = socket->peek(socket->bytesAvailable());
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const Request request = {received.left(headEnd), received.mid(headEnd + 4)};
    if (request.body.size() < length.match(request.head).captured(1).toInt())
        return;
    socket->skip(received.size());
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    // The lock is released by now, so the script may call requests() itself. No reply leaves the
    // connection open and unanswered.
    if (const std::optional<Reply> reply = script_(request))
        send(socket, *reply);
}

void ScriptedServer::send(QTcpSocket* socket, const Reply& reply) {
    if (reply.startAfter <= 0ms && reply.byteGap <= 0ms) {
        socket->write(reply.bytes);
        socket->disconnectFromHost();
        return;
    }
    // The timer goes with the socket, so a peer that gives up ends the reply.
    auto* pace = new QTimer(socket);
    pace->setSingleShot(true);
    pace->callOnTimeout(socket, [socket, pace, reply, sent = qsizetype(0)]() mutable {
        // With atOnce = 100 and a gap, the first turn sends 100 bytes and each later one a single
        // byte: max(101, 100) = 101. Without a gap everything goes out in one turn after
        // startAfter.
        const qsizetype next =
            reply.byteGap > 0ms ? std::max<qsizetype>(sent + 1, reply.atOnce) : reply.bytes.size();
        socket->write(reply.bytes.mid(sent, next - sent));
        sent = next;
        if (sent >= reply.bytes.size())
            socket->disconnectFromHost();
        else
            pace->start(reply.byteGap);
    });
    pace->start(reply.startAfter);
}

} // namespace merovia::test
