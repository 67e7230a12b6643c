#include "core/runtime/background.h"

#include "core/logging/runtime_log_service.h"
#include "core/security/session_context.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThreadPool>

#include <atomic>

namespace merovia {
namespace {

std::atomic<int> unfinishedJobs = 0;

QThreadPool* newPool(int threads) {
    auto* created = new QThreadPool;
    created->setMaxThreadCount(threads);
    return created;
}

// The pools are never destroyed: a destructor would keep the process alive for as long as any worker waits.
QThreadPool& workers(Lane lane) {
    // Most work waits for a disk or the database, so there are more threads than cores.
    static QThreadPool* const ordinary = newPool(32);
    // The desk starts one read at a time; the second thread is there for a read whose screen was replaced
    // while it ran.
    static QThreadPool* const reads = newPool(2);
    // Each user keeps its own work here bounded: the desk photos, one announcement, one sync, the client's
    // polls.
    static QThreadPool* const devices = newPool(16);
    switch (lane) {
    case Lane::Reads:
        return *reads;
    case Lane::Devices:
        return *devices;
    case Lane::Ordinary:
        break;
    }
    return *ordinary;
}

/// The half of a job that belongs to the UI thread.
struct Continuation {
    QPointer<QObject> owner;
    Callback onDone;
    FailureHandler onFailure;

    void deliver(const std::optional<Failure>& failure) const {
        try {
            if (owner)
                failure ? onFailure(*failure) : onDone();
        } catch (...) {
            RuntimeLogService::postError("ASYNC", Failure::current());
        }
    }
};

} // namespace

bool Background::isIdle() {
    return unfinishedJobs == 0;
}

void Background::waitForWorkers(std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    for (const Lane lane : {Lane::Reads, Lane::Ordinary, Lane::Devices})
        workers(lane).waitForDone(static_cast<int>(deadline.remainingTime()));
}

void Background::start(Lane lane, QObject* owner, Callback work, Callback onDone, FailureHandler onFailure) {
    auto continuation =
        std::make_shared<Continuation>(Continuation{owner, std::move(onDone), std::move(onFailure)});
    const quint64 generation = SessionContext::instance().generation();
    ++unfinishedJobs;
    workers(lane).start(
        [work = std::move(work), continuation = std::move(continuation), generation]() mutable {
            std::optional<Failure> failure;
            try {
                const SessionContext::Pin pin(generation);
                work();
            } catch (...) {
                failure = Failure::current();
            }
            auto finish = [continuation = std::move(continuation), failure] {
                continuation->deliver(failure);
                --unfinishedJobs;
            };
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(application, std::move(finish), Qt::QueuedConnection);
        });
}

} // namespace merovia
