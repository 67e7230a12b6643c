#pragma once

#include "core/recovery/database_maintenance_service.h"
#include "core/recovery/pending_database_restore.h"

namespace merovia {

/// Restores a backup in two steps, because the live file cannot be replaced while the program runs: a
/// verified copy is staged now and put in place at the next start.
class DatabaseRecoveryService {
public:
    /// Takes the place of a restore that was scheduled earlier.
    static PendingDatabaseRestore scheduleRestore(const DatabaseBackupInfo& backup);

    /// None also when the descriptor cannot be read.
    static std::optional<PendingDatabaseRestore> getPendingRestore();

    static void cancelPendingRestore();

    /// Removes a staged copy that scheduling left half made when it was cut off. Scheduling does this first,
    /// and so does every start. A copy that another process is making stays.
    static void removeUnfinishedStaging();

    /// For the start-up, before the database is opened. Answers the notice for the user. A request that fails
    /// is archived, so the start after it finds nothing scheduled.
    static OptionalText applyPendingRestoreIfAny();
};

} // namespace merovia
