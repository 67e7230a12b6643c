#include "core/runtime/crash_sentinel_service.h"

#include "base/clock.h"
#include "base/files.h"
#include "core/logging/runtime_log_service.h"
#include "core/platform/app_launch_mode.h"
#include "data/application_paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace merovia {
namespace {

constexpr auto watchdogNoteLifetime = 1800s;

QString sessionLockPath;

OptionalText tryReadTrimmed(const QString& path) {
    try {
        return QString::fromUtf8(readFile(path)).trimmed();
    } catch (const FileError&) {
        return std::nullopt;
    }
}

/// Why an outside watchdog restarted the program, if it said so lately.
OptionalText recentWatchdogReason(const QString& notePath) {
    const QFileInfo note(notePath);
    if (!note.exists() || Clock::now() - Timestamp::fromDateTime(note.lastModified()) > watchdogNoteLifetime)
        return std::nullopt;
    const OptionalText reason = tryReadTrimmed(notePath);
    return reason && reason->isEmpty() ? "Watchdog yeniden başlatma nedeni boş." : reason;
}

void reportUncleanEnd(const QString& notePath) {
    const QString previous =
        nullIfBlank(tryReadTrimmed(sessionLockPath)).value_or("Önceki oturum bilgisi okunamadı.");
    if (const OptionalText reason = recentWatchdogReason(notePath)) {
        RuntimeLogService::writeError(
            "ONCEKI_OTURUM_WATCHDOG_YENIDEN_BASLATTI",
            Failure("Önceki oturum watchdog tarafından kontrollü yeniden başlatıldı."),
            *reason + "\nOncekiOturum=" + previous);
    } else {
        RuntimeLogService::writeError("ONCEKI_OTURUM_BEKLENMEDIK_KAPANDI",
                                      Failure("Önceki uygulama oturumu temiz kapanış kaydı bırakmadı."),
                                      previous);
    }
}

} // namespace

void CrashSentinelService::beginSession(const QString& modeKey) {
    try {
        const QString folder = ApplicationPaths::logsFolder();
        const QString notePath = folder + "/watchdog_restart_" + safeSessionName(modeKey) + ".txt";
        sessionLockPath = folder + "/uygulama_calisiyor_" + safeSessionName(modeKey) + ".lock";
        if (QFile::exists(sessionLockPath))
            reportUncleanEnd(notePath);
        QFile::remove(notePath);

        const QString line = QString("Mod=%1; Baslangic=%2; PID=%3")
                                 .arg(modeKey, Clock::now().toIso())
                                 .arg(QCoreApplication::applicationPid());
        writeFileAtomically(sessionLockPath, line.toUtf8());
    } catch (...) {
        RuntimeLogService::writeError("COKME_KONTROLU_BASLANGIC", Failure::current());
    }
}

void CrashSentinelService::markCleanShutdown() {
    if (!sessionLockPath.isEmpty())
        QFile::remove(std::exchange(sessionLockPath, {}));
}

} // namespace merovia
