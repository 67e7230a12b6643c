#include "app/lifecycle.h"

#include "app/desk_upkeep.h"
#include "base/files.h"
#include "base/time_limit.h"
#include "core/logging/runtime_log_service.h"
#include "core/net/http_client.h"
#include "core/photos/photo_cleanup_service.h"
#include "core/recovery/database_maintenance_service.h"
#include "core/recovery/database_recovery_service.h"
#include "core/recovery/test_stage_reset_service.h"
#include "core/runtime/background.h"
#include "core/runtime/crash_sentinel_service.h"
#include "core/runtime/disk_space_service.h"
#include "core/runtime/periods.h"
#include "core/runtime/runtime_health_monitor.h"
#include "core/runtime/single_instance_service.h"
#include "data/application_paths.h"
#include "data/database/database_failure.h"
#include "data/database/database_service.h"
#include "features/calls/data/call_repository.h"
#include "features/server/services/remote_access_server.h"

#include <cstdlib>

namespace merovia {
namespace {

QtMessageHandler consoleHandler = nullptr;

void reportToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    consoleHandler(type, context, message);
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        // The runner reports an exception that escaped an event handler under the category "ASYNC".
        const bool escaped = qstrcmp(context.category, "ASYNC") == 0;
        RuntimeLogService::writeError(escaped ? "ASYNC" : "ARAYUZ", Failure(message));
    }
}

[[noreturn]] void reportAndAbort() {
    if (std::current_exception())
        RuntimeLogService::writeError("ASYNC", Failure::current());
    std::abort();
}

/// Brings the database into a state that can be trusted, or says why that was not possible.
StartupOutcome prepareDatabase() {
    StartupOutcome outcome;
    try {
        // A folder that this account cannot write would otherwise show only as a lock not taken, 30 s later.
        ApplicationPaths::requireWritable();
        // These two have no time limit: the program must not go on while its database is being replaced.
        const QString resetNotice = TestStageResetService::applyPendingResetIfAny().value_or("");
        const QString restoreNotice = DatabaseRecoveryService::applyPendingRestoreIfAny().value_or("");
        outcome.startupNotice = nullIfBlank(joinNonBlank({resetNotice, restoreNotice}, "\n"));

        runWithTimeLimit(periods().databaseStartupLimit, [] { DatabaseService::instance().database(); });
        runWithTimeLimit(periods().databaseStartupLimit, DatabaseMaintenanceService::verifyIntegrity);
    } catch (...) {
        const Failure failure = Failure::current();
        outcome.startupLogPath = RuntimeLogService::writeError(
            "BASLANGIC_KRITIK", failure,
            "Deneme verisi sifirlama, bekleyen geri yukleme veya veritabani butunluk kontrolu islemi tamamlanamadi.");
        outcome.startupError =
            "Program güvenli şekilde durduruldu. Veritabanı başlatılamadı veya geri yükleme tamamlanamadı: " +
            startupFailureReason(failure);
    }
    return outcome;
}

/// Every account of the computer runs its modes on the one data root; one that cannot open it to the others
/// says so, and the next start by an account that may does it.
void reportUnsharedRoot() {
    if (const OptionalText problem = ApplicationPaths::rootSharingProblem()) {
        RuntimeLogService::postError("VERI_KOKU_IZINLERI", Failure(*problem),
                                     "Klasor=" + displayPath(ApplicationPaths::windowsSchoolRoot()));
    }
}

/// What the call computer does once its database can be trusted.
void runDeskSteps() {
    runMaintenanceStep("YEREL_AG_ERISIMI", periods().maintenanceStepLimit,
                       [] { RemoteAccessServer::instance().start(); });
    // The index on the open calls comes first: without it the recovery below and every read at the desk would
    // walk the whole history of calls.
    runMaintenanceStep("ESKI_CAGRI_TOPARLAMA", periods().maintenanceStepLimit, [] {
        const CallRepository calls;
        calls.ensureIndexes();
        calls.recoverStaleActiveCalls();
    });
    runMaintenanceStep("YARIM_FOTOGRAF_TOPARLAMA", periods().maintenanceStepLimit,
                       [] { CallRepository().recoverInterruptedPhotoCaptures(); });
    runMaintenanceStep("FOTOGRAF_TEMIZLIGI", periods().maintenanceStepLimit,
                       [] { PhotoCleanupService().run(); });
    runMaintenanceStep("DISK_ALANI_UYARI", periods().maintenanceStepLimit, DiskSpaceService::checkDataRoot);
    DeskUpkeep::makeDailyBackup();
}

} // namespace

void installGlobalErrorHandlers() {
    consoleHandler = qInstallMessageHandler(reportToolkitMessage);
    std::set_terminate(reportAndAbort);
}

std::optional<StartupOutcome> startUp(const AppLaunchMode& mode) {
    if (!SingleInstanceService::acquire(mode.key()))
        return std::nullopt;
    CrashSentinelService::beginSession(mode.key());
    reportUnsharedRoot();
    if (mode.isClient())
        return StartupOutcome();

    const StartupOutcome outcome = prepareDatabase();
    runMaintenanceStep("YARIM_YEDEK_TEMIZLIGI", periods().maintenanceStepLimit, [] {
        DatabaseMaintenanceService::removeUnfinishedBackups();
        DatabaseRecoveryService::removeUnfinishedStaging();
    });
    if (mode.isDesk() && !outcome.startupError) {
        runDeskSteps();
        DeskUpkeep::start();
    }
    if (mode.isDesk()) {
        runMaintenanceStep("SAGLIK_IZLEME_BASLANGIC", periods().maintenanceStepLimit,
                           [key = mode.key()] { RuntimeHealthMonitor::start(key); });
    }
    return outcome;
}

bool runMaintenanceStep(const QString& code, std::chrono::milliseconds limit, std::function<void()> step) {
    try {
        runWithTimeLimit(limit, std::move(step));
        return true;
    } catch (...) {
        RuntimeLogService::postError(code, Failure::current());
        return false;
    }
}

void shutDown() {
    CrashSentinelService::markCleanShutdown();
    RuntimeHealthMonitor::stop();
    DeskUpkeep::stop();
    runMaintenanceStep("ASYNC", periods().shutdownStepLimit, [] { RemoteAccessServer::instance().stop(); });
    SingleInstanceService::release();
    const HttpClient::Interruption interruption;
    Background::waitForWorkers(periods().shutdownStepLimit);
    try {
        runWithTimeLimit(periods().shutdownStepLimit, [] { DatabaseService::instance().close(); });
    } catch (const TimeoutError&) {
        // SQLite recovers from its log at the next start.
    }
    RuntimeLogService::flush();
}

} // namespace merovia
