#include "features/sync/services/background_sync.h"

#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/sync/services/offline_sync_service.h"

namespace merovia {
namespace {

void syncOfflineChanges(QObject* owner) {
    const auto run = [] {
        if (OfflineSyncQueueService::pendingCount() > 0)
            OfflineSyncService::syncSavedCredentials();
    };
    // A call computer that is off is what this PC is there for: nothing to log and nothing to show.
    Background::run(
        owner, run, [] {}, [](const Failure&) {});
}

} // namespace

void startBackgroundSync(QObject* owner) {
    if (!OfflineSyncQueueService::isOfflineManagementDevice())
        return;
    every(periods().offlineSync, owner, [owner] { syncOfflineChanges(owner); });
    syncOfflineChanges(owner);
}

} // namespace merovia
