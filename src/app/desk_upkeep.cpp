#include "app/desk_upkeep.h"

#include "app/lifecycle.h"
#include "base/clock.h"
#include "core/recovery/database_maintenance_service.h"
#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "features/calls/data/call_repository.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <mutex>

namespace merovia {
namespace {

std::mutex dayMutex;
std::optional<QDate> backedUpOn;

QPointer<QObject> lookTimer;
std::atomic<bool> isLooking = false;

/// One thread, so that looks never overlap. It is never destroyed, so a hung disk cannot hold up the exit.
QThreadPool& upkeepThread() {
    static QThreadPool& thread = *[] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return thread;
}

void look() {
    runMaintenanceStep("ESKI_CAGRI_TOPARLAMA", periods().maintenanceStepLimit,
                       [] { CallRepository().recoverStaleActiveCalls(); });
    DeskUpkeep::makeDailyBackup();
}

} // namespace

void DeskUpkeep::makeDailyBackup() {
    const QDate today = Clock::today();
    if (const std::lock_guard lock(dayMutex); backedUpOn == today)
        return;
    // Another desk process of this PC may make the same day's backup; the service lets only one of them write
    // it, and the other finds it made.
    if (runMaintenanceStep("VERITABANI_GUNLUK_YEDEK", periods().dailyBackupLimit,
                           DatabaseMaintenanceService::runStartupMaintenance)) {
        const std::lock_guard lock(dayMutex);
        backedUpOn = today;
    }
}

void DeskUpkeep::start() {
    if (lookTimer)
        return;
    lookTimer = new QObject(qApp);
    every(periods().deskUpkeepLook, lookTimer, [] {
        if (isLooking.exchange(true))
            return;
        upkeepThread().start([] {
            look();
            isLooking = false;
        });
    });
}

void DeskUpkeep::stop() {
    delete lookTimer;
    upkeepThread().waitForDone(static_cast<int>(periods().shutdownStepLimit.count()));
    const std::lock_guard lock(dayMutex);
    backedUpOn.reset();
}

} // namespace merovia
