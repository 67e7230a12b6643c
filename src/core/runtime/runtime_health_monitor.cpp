#include "core/runtime/runtime_health_monitor.h"

#include "base/clock.h"
#include "base/files.h"
#include "base/json.h"
#include "core/logging/runtime_log_service.h"
#include "core/platform/app_launch_mode.h"
#include "core/runtime/memory_history.h"
#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "data/application_paths.h"
#include "os/resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <utility>

namespace merovia {
namespace {

constexpr int pendingWriteWaitMilliseconds = 2000;

std::atomic<qint64> peakBytes = 0;

MemorySample measure() {
    const qint64 current = os::residentMemoryBytes();
    qint64 peak = peakBytes;
    while (peak < current && !peakBytes.compare_exchange_weak(peak, current)) {
    }
    return {.rssBytes = current, .peakRssBytes = std::max(peak, current)};
}

/// One thread, which keeps its writes in order. It is never destroyed, so a hung disk cannot hold up the
/// exit.
QThreadPool& newWriter() {
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(1);
    return *pool;
}

QThreadPool& heartbeatWriter() {
    static QThreadPool& writer = newWriter();
    return writer;
}

QThreadPool& sampleWriter() {
    static QThreadPool& writer = newWriter();
    return writer;
}

/// The monitoring between one start and its stop.
class Watch : public std::enable_shared_from_this<Watch> {
public:
    explicit Watch(const QString& modeKey)
        : heartbeatPath_(ApplicationPaths::logsFolder() + '/' +
                         RuntimeHealthMonitor::heartbeatFileNameForSession(modeKey)),
          history_(safeSessionName(modeKey)) {}

    void begin() {
        writeHeartbeat();
        takeSample();
        QMetaObject::invokeMethod(
            qApp, [self = shared_from_this()] { self->startTimers(); }, Qt::QueuedConnection);
    }

    void end() {
        isOver_ = true;
        delete timers_;
        heartbeatWriter().waitForDone(pendingWriteWaitMilliseconds);
        sampleWriter().waitForDone(pendingWriteWaitMilliseconds);
        QFile::remove(heartbeatPath_);
    }

private:
    void startTimers() {
        if (isOver_)
            return;
        timers_ = new QObject(qApp);
        every(periods().heartbeat, timers_,
              [self = shared_from_this()] { heartbeatWriter().start([self] { self->writeHeartbeat(); }); });
        every(periods().memorySample, timers_,
              [self = shared_from_this()] { sampleWriter().start([self] { self->takeSample(); }); });
    }

    void writeHeartbeat() {
        if (isOver_)
            return;
        try {
            const MemorySample sample = measure();
            const Json heartbeat = {
                {"pid", QCoreApplication::applicationPid()},
                {"timestamp", Clock::now().toIso()},
                {"rss_bytes", sample.rssBytes},
                {"peak_rss_bytes", sample.peakRssBytes},
            };
            writeFileAtomically(heartbeatPath_, toJsonBytes(heartbeat));
        } catch (const FileError&) {
            heartbeatFailures_.failed(Failure::current());
        }
    }

    void takeSample() {
        try {
            history_.record(measure());
        } catch (const FileError&) {
            // The heartbeat reports a measurement that fails.
        }
    }

    const QString heartbeatPath_;
    MemoryHistory history_;
    ThrottledErrorLog heartbeatFailures_{"HEARTBEAT_YAZMA", 1h};
    QPointer<QObject> timers_;
    std::atomic<bool> isOver_ = false;
};

std::mutex watchMutex;
std::shared_ptr<Watch> currentWatch;

/// False when another watch is running.
bool install(const std::shared_ptr<Watch>& watch) {
    const std::lock_guard lock(watchMutex);
    if (currentWatch)
        return false;
    currentWatch = watch;
    return true;
}

std::shared_ptr<Watch> takeCurrentWatch() {
    const std::lock_guard lock(watchMutex);
    return std::exchange(currentWatch, nullptr);
}

} // namespace

void RuntimeHealthMonitor::start(const QString& modeKey) {
    if (const auto watch = std::make_shared<Watch>(modeKey); install(watch))
        watch->begin();
}

void RuntimeHealthMonitor::stop() {
    if (const std::shared_ptr<Watch> watch = takeCurrentWatch())
        watch->end();
}

QString RuntimeHealthMonitor::heartbeatFileNameForSession(const QString& modeKey) {
    return "runtime_heartbeat_" + safeSessionName(modeKey) + ".json";
}

qint64 RuntimeHealthMonitor::peakRssBytes() {
    return peakBytes;
}

} // namespace merovia
