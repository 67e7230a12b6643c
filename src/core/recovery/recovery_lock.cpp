#include "core/recovery/recovery_lock.h"

#include "base/clock.h"
#include "base/errors.h"
#include "core/runtime/periods.h"
#include "data/application_paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <thread>

namespace merovia {
namespace {

constexpr auto retryPause = 50ms;

std::unique_ptr<os::LockFile> tryAcquire() {
    const QString note =
        QString("PID=%1; Baslangic=%2").arg(QCoreApplication::applicationPid()).arg(Clock::now().toIso());
    return os::LockFile::tryAcquire(ApplicationPaths::recoveryFolder() + '/' + RecoveryLock::fileName,
                                    note.toUtf8());
}

} // namespace

RecoveryLock::RecoveryLock() {
    const QDeadlineTimer deadline(periods().recoveryLockWait);
    for (file_ = tryAcquire(); !file_; file_ = tryAcquire()) {
        if (deadline.hasExpired())
            throw StateError("Veritabanı geri yükleme kilidi 30 saniye içinde alınamadı.");
        std::this_thread::sleep_for(retryPause);
    }
}

} // namespace merovia
