#pragma once

#include "core/recovery/database_recovery_service.h"
#include "core/security/repository.h"

namespace merovia {

/// The recovery steps that a person takes by hand. Each is audited; its failure is logged, and thrown on with
/// the text to show.
class RecoveryActions : public Repository {
public:
    /// Remembers who is signed in: a long backup may outlast the session.
    RecoveryActions();

    /// Answers the backup's path as it is shown, or none when there was no database file.
    OptionalText createBackup() const;

    PendingDatabaseRestore scheduleRestore(const DatabaseBackupInfo& backup) const;
    void cancelRestore() const;
    void scheduleTestReset() const;

private:
    void writeAudit(const QString& action, const QString& details) const;

    OptionalText actorUsername_;
};

} // namespace merovia
