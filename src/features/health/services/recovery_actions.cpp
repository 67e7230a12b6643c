/*
 * Runs the recovery services and keeps a record of the outcome: the audit for a step that
 * returned, the log for one that threw. Each step catches what its service throws, logs it and
 * throws on, in most cases with the log's path added to the text. The user name read at
 * construction is used for all audit records of the object.
 */
#include "features/health/services/recovery_actions.h"

#include "base/files.h"
#include "core/logging/runtime_log_service.h"
#include "core/recovery/test_stage_reset_service.h"

namespace merovia {
namespace {

// Must be called while an exception is being handled, as callers pass the current failure. Being
// noreturn, it lets them end without a return value. When no log path comes back, the message is
// thrown on alone.
[[noreturn]] void failNamingTheLog(const QString& category, const Failure& failure,
                                   const QString& details = {}) {
    const OptionalText logPath = RuntimeLogService::writeError(category, failure, details);
    throw StateError(logPath ? failure.message() + "\n\nLog: " + *logPath : failure.message());
}

} // namespace

// With nobody signed in the name stays unset, and the steps can still run.
RecoveryActions::RecoveryActions() {
    if (const std::optional<AppUser> user = session().currentUser())
        actorUsername_ = user->username;
}

OptionalText RecoveryActions::createBackup() const {
    try {
        const OptionalText path =
            DatabaseMaintenanceService::createVerifiedBackup(DatabaseMaintenanceService::Occasion::Manual);
        const OptionalText shownPath = path ? displayPath(*path) : OptionalText();
        // A backup that yields no path is audited too, with OLUSTURULAMADI in place of the file.
        writeAudit("VERITABANI_YEDEGI_ELLE_ALINDI", "Dosya=" + shownPath.value_or("OLUSTURULAMADI"));
        return shownPath;
    } catch (...) {
        failNamingTheLog("ELLE_VERITABANI_YEDEGI", Failure::current());
    }
}

PendingDatabaseRestore RecoveryActions::scheduleRestore(const DatabaseBackupInfo& backup) const {
    try {
        const PendingDatabaseRestore restore = DatabaseRecoveryService::scheduleRestore(backup);
        // Follows the scheduling, so a restore that could not be scheduled leaves a log entry and
        // no audit record.
        writeAudit("VERITABANI_GERI_YUKLEME_HAZIRLANDI",
                   QString("Yedek=%1; Zaman=%2").arg(restore.sourceName, restore.scheduledAt.toIso()));
        return restore;
    } catch (...) {
        failNamingTheLog("VERITABANI_GERI_YUKLEME_HAZIRLAMA", Failure::current(),
                         "Yedek=" + displayPath(backup.path));
    }
}

void RecoveryActions::cancelRestore() const {
    try {
        DatabaseRecoveryService::cancelPendingRestore();
        writeAudit("VERITABANI_GERI_YUKLEME_IPTAL_EDILDI",
                   "Bekleyen geri yukleme talebi kullanici tarafindan iptal edildi.");
    } catch (...) {
        RuntimeLogService::writeError("VERITABANI_GERI_YUKLEME_IPTAL", Failure::current());
        // Passes the original exception on with its type and text, without the log's path.
        throw;
    }
}

void RecoveryActions::scheduleTestReset() const {
    try {
        TestStageResetService::scheduleReset();
        writeAudit("DENEME_VERILERI_SIFIRLAMA_HAZIRLANDI",
                   "Bir sonraki acilista test verileri kalici silinecek.");
    } catch (...) {
        failNamingTheLog("DENEME_VERISI_SIFIRLAMA_HAZIRLAMA", Failure::current());
    }
}

// Called once the step itself is done, so an Error from the audit must not make that step look
// failed.
void RecoveryActions::writeAudit(const QString& action, const QString& details) const {
    try {
        audit({.action = action,
               .category = "VERI_KURTARMA",
               .details = details,
               .actorUsername = actorUsername_});
    } catch (const Error&) {
        // A database too damaged to take the record is the very one that must be recovered.
    }
}

} // namespace merovia
