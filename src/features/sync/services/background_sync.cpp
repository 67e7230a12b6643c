#include "features/sync/services/background_sync.h"

#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/sync/services/offline_sync_service.h"

namespace merovia {
namespace {

void syncOfflineChanges(QObject* owner, const std::shared_ptr<bool>& isSyncing) {
    // A sync that waits for a slow call computer gets no second one beside it.
    if (std::exchange(*isSyncing, true))
        return;
    const auto run = [] {
        if (OfflineSyncQueueService::pendingCount() > 0)
            OfflineSyncService::syncSavedCredentials();
    };
    // A call computer that is off is what this PC is there for: nothing to log and nothing to show.
    const auto finish = [isSyncing] { *isSyncing = false; };
    Background::run(
        owner, run, finish, [finish](const Failure&) { finish(); }, Lane::Devices);
}

} // namespace

void startBackgroundSync(QObject* owner) {
    if (!OfflineSyncQueueService::isOfflineManagementDevice())
        return;
    const auto isSyncing = std::make_shared<bool>(false);
    every(periods().offlineSync, owner, [owner, isSyncing] { syncOfflineChanges(owner, isSyncing); });
    syncOfflineChanges(owner, isSyncing);
}

} // namespace merovia
