#include "os/process.h"

#include "os/linux/file_lock.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/eventfd.h>
#include <unistd.h>

namespace merovia::os {
namespace {

int terminationEvent = -1;

/// A signal handler may do almost nothing, so it only wakes the event loop.
void signalTermination(int) {
    const int savedErrno = errno;
    eventfd_write(terminationEvent, 1);
    errno = savedErrno;
}

/// Holds a lock file, and listens on a socket beside it for later starts.
class LockedClaim : public InstanceClaim {
public:
    explicit LockedClaim(const QString& path) : lock_(path + ".lock"), socketPath_(path + ".socket") {}

    bool isHeldElsewhere() { return lock_.isUsable() && !lock_.tryLock(); }

    void askHolderToRaise() const {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        socket.waitForConnected(1000);
    }

    void listen(std::function<void()> onRaise) {
        QLocalServer::removeServer(socketPath_);
        server_.listen(socketPath_);
        QObject::connect(&server_, &QLocalServer::newConnection, [this, onRaise = std::move(onRaise)] {
            delete server_.nextPendingConnection();
            onRaise();
        });
    }

private:
    FileLock lock_;
    QString socketPath_;
    QLocalServer server_;
};

} // namespace

ProcessScope::ProcessScope() {
    // A request that comes during the start-up waits here until the event loop can act on it.
    terminationEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        std::signal(number, signalTermination);
    std::signal(SIGPIPE, SIG_IGN);
}

ProcessScope::~ProcessScope() = default;

QStringList readLaunchArguments(int argc, char** argv) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments << QString::fromUtf8(argv[index]);
    return arguments;
}

QString displayProblem() {
    const bool hasDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                            !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return hasDisplay ? "" : "Pencere açılamıyor: grafik ekran yok (DISPLAY tanımlı değil).";
}

void onTerminationRequest(QObject* owner, std::function<void()> end) {
    auto* notifier = new QSocketNotifier(terminationEvent, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, end = std::move(end)] {
        notifier->setEnabled(false);
        end();
    });
}

// On Linux the desktop's own power settings decide when the display sleeps.
KeepAwake::KeepAwake() = default;
KeepAwake::~KeepAwake() = default;

std::unique_ptr<InstanceClaim> InstanceClaim::claim(const Identity& identity, std::function<void()> onRaise) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    auto claim = std::make_unique<LockedClaim>(folder + '/' + identity.name.section('\\', -1));
    if (claim->isHeldElsewhere()) {
        claim->askHolderToRaise();
        return nullptr;
    }
    claim->listen(std::move(onRaise));
    return claim;
}

} // namespace merovia::os
