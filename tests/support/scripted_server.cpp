#include "support/scripted_server.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace merovia::test {

ScriptedServer::ScriptedServer(Script script, quint16 port) : script_(std::move(script)) {
    auto* listener = new QTcpServer;
    listener->listen(QHostAddress::AnyIPv4, port);
    port_ = listener->serverPort();
    QObject::connect(listener, &QTcpServer::newConnection, listener, [this, listener] {
        while (QTcpSocket* socket = listener->nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
    });
    listener->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, listener, &QObject::deleteLater);
    thread_.start();
}

ScriptedServer::~ScriptedServer() {
    thread_.quit();
    thread_.wait();
}

std::vector<ScriptedServer::Request> ScriptedServer::requests(const QString& lineStart) const {
    const std::lock_guard lock(mutex_);
    std::vector<Request> found = requests_;
    std::erase_if(found, [&](const Request& request) { return !request.line().startsWith(lineStart); });
    return found;
}

QByteArray ScriptedServer::answer(int status, const QByteArray& body, const QByteArray& headers) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nConnection: close\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void ScriptedServer::serve(QTcpSocket* socket) {
    static const QRegularExpression length("content-length: (\\d+)",
                                           QRegularExpression::CaseInsensitiveOption);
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
    if (const std::optional<QByteArray> bytes = script_(request)) {
        socket->write(*bytes);
        socket->disconnectFromHost();
    }
}

} // namespace merovia::test
