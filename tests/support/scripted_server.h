#pragma once

#include "base/json.h"

#include <QThread>

#include <chrono>

#include <functional>
#include <mutex>

class QTcpSocket;

namespace merovia::test {

/// An HTTP peer on a thread of its own that answers whatever bytes the test wants, sound or not.
class ScriptedServer {
public:
    struct Request {
        QByteArray head;
        QByteArray body;

        /// As in "GET /api/calls?active=1".
        QString line() const { return head.left(head.indexOf(" HTTP/")); }
    };

    /// Bytes to send before closing the connection: at once, or as an overloaded peer sends them, late and a
    /// byte at a time.
    struct Reply {
        Reply(QByteArray bytes) : bytes(std::move(bytes)) {} // NOLINT: an answer is a reply sent at once
        QByteArray bytes;
        std::chrono::milliseconds startAfter{0};
        std::chrono::milliseconds byteGap{0}; ///< above 0, the bytes after the first `atOnce` come one by one
        qsizetype atOnce = 0;
    };

    /// The reply to a request; none to keep the connection open in silence.
    using Script = std::function<std::optional<Reply>(const Request&)>;

    explicit ScriptedServer(Script script, quint16 port = 0);
    ~ScriptedServer();

    /// As in "127.0.0.1:40123".
    QString address() const { return QString("127.0.0.1:%1").arg(port_); }

    /// The requests so far whose line starts with that text, oldest first.
    std::vector<Request> requests(const QString& lineStart = {}) const;

    /// The most connections that were open at the same time.
    int mostConnectionsAtOnce() const;

    /// A whole answer; each of `headers` ends with CR LF.
    static QByteArray answer(int status, const QByteArray& body, const QByteArray& headers = {});

private:
    void serve(QTcpSocket* socket);
    static void send(QTcpSocket* socket, const Reply& reply);

    Script script_;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    int connections_ = 0;
    int mostConnections_ = 0;
    QThread thread_;
};

} // namespace merovia::test
