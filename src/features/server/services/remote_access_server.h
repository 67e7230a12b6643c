#pragma once

#include "core/logging/runtime_log_service.h"
#include "features/discovery/services/local_server_discovery_responder.h"
#include "features/server/routes/dispatcher.h"
#include "features/server/services/http_listener.h"

#include <QThread>
#include <QTimer>

namespace merovia {

/// The call computer's server: the listener on the school's network, the discovery responder beside it, the
/// check for overdue messages, and the restart after a failure. Any thread may call it; all of this is run by
/// a thread of its own.
class RemoteAccessServer {
public:
    static RemoteAccessServer& instance();

    /// Answers the base URL, also when another process of this PC serves it; none when the PC has no private
    /// address. Throws StateError when the port can be neither bound nor reached. It waits, so call it on a
    /// worker.
    OptionalText start();

    /// Ends every connection and session. It waits like `start`.
    void stop();

    /// "http://192.168.1.20:8787" while the server runs. Never waits.
    OptionalText baseUrl() const;

private:
    RemoteAccessServer();

    void onOwnThread(std::function<void()> work);
    void open();
    void close();
    void listenOn(const QString& address);
    void startResponder(const QString& address);
    void setBaseUrl(OptionalText url);
    void processOverdueMessagesSafely();
    void recoverFromListenerError(const Failure& failure);
    void scheduleRestart();
    void restartAfterFailure();

    QThread thread_;
    QObject owner_; ///< lives on that thread and holds the timers
    QTimer* overdueTimer_;
    QTimer* restartTimer_;
    int restartAttempts_ = 0;
    ThrottledErrorLog overdueLog_{"MESAJ_GECIKME_KONTROLU"};

    Dispatcher dispatcher_;
    LocalServerDiscoveryResponder discoveryResponder_;
    std::unique_ptr<HttpListener> listener_;

    mutable std::mutex baseUrlMutex_;
    OptionalText baseUrl_;
};

} // namespace merovia
