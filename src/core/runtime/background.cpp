#include "core/runtime/background.h"

#include "core/logging/runtime_log_service.h"
#include "core/security/session_context.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <atomic>

namespace merovia {
namespace {

std::atomic<int> unfinishedJobs = 0;

QThreadPool& workers() {
    // Most work waits for a disk, a process or the network, so there are more threads than cores. The pool is
    // never destroyed: its destructor would keep the process alive for as long as any of them waits.
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(32);
        return created;
    }();
    return *pool;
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
    workers().waitForDone(static_cast<int>(limit.count()));
}

void Background::start(QObject* owner, Callback work, Callback onDone, FailureHandler onFailure) {
    auto continuation =
        std::make_shared<Continuation>(Continuation{owner, std::move(onDone), std::move(onFailure)});
    const quint64 generation = SessionContext::instance().generation();
    ++unfinishedJobs;
    workers().start([work = std::move(work), continuation = std::move(continuation), generation]() mutable {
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
