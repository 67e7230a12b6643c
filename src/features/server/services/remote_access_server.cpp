/*
 * Keeps an HTTP listener running on the PC's current private address, with discovery and the
 * overdue check beside it. `start` and `stop` hand their work to the server's own thread and wait
 * for it, and the timers fire there too, so the server's state needs no lock except for the base
 * URL, which other threads read. `open` either binds the port or adopts the address when another
 * process already answers there. From then on a timer follows address changes, and a listener that
 * fails is closed and reopened after growing delays.
 */
#include "features/server/services/remote_access_server.h"

#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "features/discovery/domain/server_identity.h"
#include "features/discovery/services/local_network_detector.h"
#include "features/messages/data/teacher_message_repository.h"

#include <QNetworkProxy>
#include <QTcpSocket>

#include <future>

namespace merovia {
namespace {

constexpr int maxRestartAttempts = 5;

bool acceptsConnections(const QString& address) {
    QTcpSocket socket;
    // A proxy set for the application would otherwise stand between this test and the local port.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress(address), localServerPort);
    return socket.waitForConnected(1000);
}

} // namespace

RemoteAccessServer& RemoteAccessServer::instance() {
    // Never destroyed: a step that overran its time limit may still be using it when the process ends.
    static auto* server = new RemoteAccessServer;
    return *server;
}

RemoteAccessServer::RemoteAccessServer()
    : overdueTimer_(new QTimer(&owner_)),
      restartTimer_(oneShotTimer(&owner_, [this] { restartAfterFailure(); })),
      addressTimer_(new QTimer(&owner_)) {
    overdueTimer_->callOnTimeout(&owner_, [this] { processOverdueMessagesSafely(); });
    addressTimer_->callOnTimeout(&owner_, [this] { followAddress(); });
    // The timers are children of `owner_` and move with it, so their callbacks run on the server's
    // thread and not on the one that constructs this object.
    owner_.moveToThread(&thread_);
    thread_.start();
}

OptionalText RemoteAccessServer::start() {
    onOwnThread([this] {
        if (!isStarted_) {
            // The watch begins before `open`, which may throw: after a failed start the address is
            // still looked at, and opening is tried again.
            isStarted_ = true;
            addressTimer_->start(periods().serverAddressCheck);
        }
        hasGivenUp_ = false;
        open();
    });
    return baseUrl();
}

void RemoteAccessServer::stop() {
    onOwnThread([this] {
        isStarted_ = false;
        addressTimer_->stop();
        lacksSchoolNetwork_ = false;
        // Forgotten here, so that a failure at the same address after the next start is logged
        // again.
        failedAt_.reset();
        close();
    });
}

OptionalText RemoteAccessServer::baseUrl() const {
    const std::lock_guard lock(baseUrlMutex_);
    return baseUrl_;
}

void RemoteAccessServer::onOwnThread(std::function<void()> work) {
    // The task carries an exception over to the caller: what `open` throws on the server's thread
    // comes out of `outcome.get()` in `start`.
    std::packaged_task<void()> task(std::move(work));
    std::future<void> outcome = task.get_future();
    QMetaObject::invokeMethod(&owner_, [task = std::move(task)]() mutable { task(); });
    outcome.get();
}

void RemoteAccessServer::open() {
    if (listener_)
        return;
    // Cleared first, so that no old URL is left when there is no address or binding fails.
    setBaseUrl(std::nullopt);
    servedAddress_.reset();
    const OptionalText address = LocalNetworkDetector::ipv4Address();
    noteAddress(address);
    if (!address)
        return;

    try {
        listenOn(*address);
    } catch (const BindError& error) {
        // The call screen and the PIN terminal may run on one PC; the first of them serves for both.
        if (!acceptsConnections(*address)) {
            failedAt_ = address;
            throw StateError(QString("Yerel sunucu %1 adresinde başlatılamadı: %2")
                                 .arg(serverAddressOn(*address), error.message()));
        }
    }
    failedAt_.reset();
    servedAddress_ = address;
    setBaseUrl("http://" + serverAddressOn(*address));
}

void RemoteAccessServer::close() {
    setBaseUrl(std::nullopt);
    servedAddress_.reset();
    overdueTimer_->stop();
    restartTimer_->stop();
    // Destroying the listener waits for the requests being answered, so none of them still uses
    // the dispatcher when its sessions are ended below.
    listener_.reset();
    discoveryResponder_.stop();
    dispatcher_.endAllSessions();
}

void RemoteAccessServer::followAddress() {
    // A pending restart keeps its own schedule, and after the last one the server waits to be started again.
    if (!isStarted_ || restartTimer_->isActive() || hasGivenUp_)
        return;
    const OptionalText address = LocalNetworkDetector::ipv4Address();
    noteAddress(address);
    // Without an address the listener stays: the same address often comes back, with the sessions on it.
    if (!address || (address == servedAddress_ && baseUrl()))
        return;

    const bool isServedElsewhere = !listener_ && baseUrl();
    if (isServedElsewhere) {
        // The process that serves this PC moves as well; it is given one look's time to do so.
        if (acceptsConnections(*address)) {
            servedAddress_ = address;
            setBaseUrl("http://" + serverAddressOn(*address));
            waitedFor_.reset();
            return;
        }
        // The first look at a new address only notes it; if the next look finds the same address
        // still unanswered, this process tries to bind it. Yet another address in between starts
        // the wait afresh.
        if (waitedFor_ != address) {
            waitedFor_ = address;
            return;
        }
    }
    moveTo(*address);
}

void RemoteAccessServer::moveTo(const QString& address) {
    // The sessions stay: a client that finds the new address through discovery goes on with its own.
    setBaseUrl(std::nullopt);
    servedAddress_.reset();
    waitedFor_.reset();
    overdueTimer_->stop();
    listener_.reset();
    discoveryResponder_.stop();
    // `open` may overwrite `failedAt_`, so the earlier value is kept to tell a first failure at
    // this address from a repeated one.
    const OptionalText failedBefore = failedAt_;
    try {
        open();
    } catch (...) {
        // Tried again at every look, but told once.
        if (failedBefore != address)
            RuntimeLogService::writeError("YEREL_AG_ERISIMI", Failure::current());
    }
}

void RemoteAccessServer::noteAddress(const OptionalText& address) {
    const bool lacksAddress = !address;
    // Logged only on the change from having an address to having none, not at every look.
    if (lacksAddress && !lacksSchoolNetwork_)
        RuntimeLogService::writeError("YEREL_AG_ERISIMI", Failure("Etkin özel IPv4 okul ağı bulunamadı."));
    lacksSchoolNetwork_ = lacksAddress;
}

void RemoteAccessServer::listenOn(const QString& address) {
    const auto recoverLater = [this](const Failure& failure) {
        // The listener reports failure on its own thread, where it cannot be destroyed, so the
        // recovery, which destroys it, is passed to the server's thread.
        QMetaObject::invokeMethod(&owner_, [this, failure] { recoverFromListenerError(failure); });
    };
    // When the constructor throws, `listener_` stays empty and neither the responder nor the
    // overdue timer is started.
    listener_ = std::make_unique<HttpListener>(
        address, localServerPort,
        HttpListener::Handlers{
            .answer = [this](const ServerRequest& request) { return dispatcher_.handle(request); },
            .isCostly = Dispatcher::isCostly,
            .failed = recoverLater,
        });
    startResponder(address);
    overdueTimer_->start(periods().overdueCheck);
    // The first check need not wait a whole period, and being queued it does not hold up the
    // caller of `start`.
    QMetaObject::invokeMethod(
        &owner_, [this] { processOverdueMessagesSafely(); }, Qt::QueuedConnection);
}

void RemoteAccessServer::startResponder(const QString& address) {
    try {
        discoveryResponder_.start(address);
    } catch (...) {
        // Only logged: without discovery the listener still serves clients that know the address.
        RuntimeLogService::writeError("YEREL_AG_KESIF_BASLATMA", Failure::current());
    }
}

void RemoteAccessServer::setBaseUrl(OptionalText url) {
    const std::lock_guard lock(baseUrlMutex_);
    baseUrl_ = std::move(url);
}

void RemoteAccessServer::processOverdueMessagesSafely() {
    if (!listener_)
        return; // stopped meanwhile, and the database may be closed
    try {
        TeacherMessageRepository().processOverdueMessages();
        overdueLog_.succeeded();
    } catch (...) {
        overdueLog_.failed(Failure::current());
    }
}

void RemoteAccessServer::recoverFromListenerError(const Failure& failure) {
    if (!listener_)
        return; // stopped on purpose meanwhile
    RuntimeLogService::writeError("YEREL_SUNUCU_DINLEME", failure);
    // Has to come before the scheduling, because `close` also stops the restart timer.
    close();
    scheduleRestart();
}

void RemoteAccessServer::scheduleRestart() {
    if (restartAttempts_ >= maxRestartAttempts) {
        hasGivenUp_ = true;
        return;
    }
    ++restartAttempts_;
    // The count is raised first, so the five delays are 2, 4, 8, 16 and 30 times the period; the
    // last would be 32 without the cap.
    restartTimer_->start(std::min(1 << restartAttempts_, 30) * periods().serverRestartSecond);
}

void RemoteAccessServer::restartAfterFailure() {
    try {
        open();
        // `open` returns quietly when the PC has no address; throwing makes that a failed attempt
        // too, so that it is logged and the next one is scheduled.
        if (!baseUrl())
            throw StateError("Yerel ag adresi bulunamadi.");
        restartAttempts_ = 0;
    } catch (...) {
        RuntimeLogService::writeError(
            "YEREL_SUNUCU_YENIDEN_BASLATMA", Failure::current(),
            QString("Deneme: %1 / %2").arg(restartAttempts_).arg(maxRestartAttempts));
        scheduleRestart();
    }
}

} // namespace merovia
