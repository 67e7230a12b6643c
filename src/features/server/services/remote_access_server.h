#pragma once

#include "core/logging/runtime_log_service.h"
#include "features/discovery/services/local_server_discovery_responder.h"
#include "features/server/routes/dispatcher.h"
#include "features/server/services/http_listener.h"

#include <QThread>
#include <QTimer>

#include <atomic>

namespace merovia {

/// The call computer's server: the listener on the school's network, the discovery responder beside it, the
/// check for overdue messages, and the restart after a failure. Once started it follows the PC's address: it
/// starts when an address comes late and moves when the address changes. Any thread may call it; all of this
/// is run by a thread of its own.
class RemoteAccessServer {
public:
    static RemoteAccessServer& instance();

    /// Answers the base URL, also when another process of this PC serves it; none when the PC has no private
    /// address yet, and then it starts by itself once one comes. Throws StateError when the port can be
    /// neither bound nor reached. It waits, so call it on a worker.
    OptionalText start();

    /// Ends every connection and session, and the watch on the address. It waits like `start`.
    void stop();

    /// "http://192.168.1.20:8787" while the server runs. Never waits.
    OptionalText baseUrl() const;

    /// True while the server was started and the PC has no private address: no teacher can reach this desk.
    /// Never waits.
    bool lacksSchoolNetwork() const { return lacksSchoolNetwork_; }

private:
    RemoteAccessServer();

    void onOwnThread(std::function<void()> work);
    void open();
    void close();
    void followAddress();
    void moveTo(const QString& address);
    void noteAddress(const OptionalText& address);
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
    QTimer* addressTimer_;
    int restartAttempts_ = 0;
    bool hasGivenUp_ = false;
    bool isStarted_ = false;     ///< between `start` and `stop`
    OptionalText servedAddress_; ///< the address of `baseUrl`
    OptionalText waitedFor_;     ///< a new address that another process of this PC is given time to take
    OptionalText failedAt_;      ///< where the last start failed, which is logged once
    std::atomic<bool> lacksSchoolNetwork_ = false;
    ThrottledErrorLog overdueLog_{"MESAJ_GECIKME_KONTROLU"};

    Dispatcher dispatcher_;
    LocalServerDiscoveryResponder discoveryResponder_;
    std::unique_ptr<HttpListener> listener_;

    mutable std::mutex baseUrlMutex_;
    OptionalText baseUrl_;
};

} // namespace merovia
