#pragma once

#include "base/json.h"

#include <QThread>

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

    /// The bytes to send before closing the connection; none to keep it open in silence.
    using Script = std::function<std::optional<QByteArray>(const Request&)>;

    explicit ScriptedServer(Script script, quint16 port = 0);
    ~ScriptedServer();

    /// As in "127.0.0.1:40123".
    QString address() const { return QString("127.0.0.1:%1").arg(port_); }

    /// The requests so far whose line starts with that text, oldest first.
    std::vector<Request> requests(const QString& lineStart = {}) const;

    /// A whole answer; each of `headers` ends with CR LF.
    static QByteArray answer(int status, const QByteArray& body, const QByteArray& headers = {});

private:
    void serve(QTcpSocket* socket);

    Script script_;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    QThread thread_;
};

} // namespace merovia::test
