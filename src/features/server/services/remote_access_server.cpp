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
      restartTimer_(oneShotTimer(&owner_, [this] { restartAfterFailure(); })) {
    overdueTimer_->callOnTimeout(&owner_, [this] { processOverdueMessagesSafely(); });
    owner_.moveToThread(&thread_);
    thread_.start();
}

OptionalText RemoteAccessServer::start() {
    onOwnThread([this] { open(); });
    return baseUrl();
}

void RemoteAccessServer::stop() {
    onOwnThread([this] { close(); });
}

OptionalText RemoteAccessServer::baseUrl() const {
    const std::lock_guard lock(baseUrlMutex_);
    return baseUrl_;
}

void RemoteAccessServer::onOwnThread(std::function<void()> work) {
    std::packaged_task<void()> task(std::move(work));
    std::future<void> outcome = task.get_future();
    QMetaObject::invokeMethod(&owner_, [task = std::move(task)]() mutable { task(); });
    outcome.get();
}

void RemoteAccessServer::open() {
    if (listener_)
        return;
    setBaseUrl(std::nullopt);
    const OptionalText address = LocalNetworkDetector::ipv4Address();
    if (!address)
        return;

    try {
        listenOn(*address);
    } catch (const BindError& error) {
        // The call screen and the PIN terminal may run on one PC; the first of them serves for both.
        if (!acceptsConnections(*address))
            throw StateError(QString("Yerel sunucu %1 adresinde başlatılamadı: %2")
                                 .arg(serverAddressOn(*address), error.message()));
    }
    setBaseUrl("http://" + serverAddressOn(*address));
}

void RemoteAccessServer::close() {
    setBaseUrl(std::nullopt);
    overdueTimer_->stop();
    restartTimer_->stop();
    listener_.reset();
    discoveryResponder_.stop();
    dispatcher_.endAllSessions();
}

void RemoteAccessServer::listenOn(const QString& address) {
    const auto recoverLater = [this](const Failure& failure) {
        QMetaObject::invokeMethod(&owner_, [this, failure] { recoverFromListenerError(failure); });
    };
    listener_ = std::make_unique<HttpListener>(
        address, localServerPort,
        HttpListener::Handlers{
            .answer = [this](const ServerRequest& request) { return dispatcher_.handle(request); },
            .isCostly = Dispatcher::isCostly,
            .failed = recoverLater,
        });
    startResponder(address);
    overdueTimer_->start(periods().overdueCheck);
    QMetaObject::invokeMethod(
        &owner_, [this] { processOverdueMessagesSafely(); }, Qt::QueuedConnection);
}

void RemoteAccessServer::startResponder(const QString& address) {
    try {
        discoveryResponder_.start(address);
    } catch (...) {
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
    close();
    scheduleRestart();
}

void RemoteAccessServer::scheduleRestart() {
    if (restartAttempts_ >= maxRestartAttempts)
        return;
    ++restartAttempts_;
    restartTimer_->start(std::min(1 << restartAttempts_, 30) * periods().serverRestartSecond);
}

void RemoteAccessServer::restartAfterFailure() {
    try {
        open();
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
