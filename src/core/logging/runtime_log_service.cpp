#include "core/logging/runtime_log_service.h"

#include "base/clock.h"
#include "base/files.h"
#include "core/logging/sensitive_data_sanitizer.h"
#include "data/application_paths.h"
#include "os/system.h"

#include <QDir>
#include <QThreadPool>

namespace merovia {
namespace {

constexpr qint64 maximumFileBytes = 5 * 1024 * 1024;
constexpr int keptFiles = 10;

std::mutex fileMutex;

QThreadPool& backgroundWriter() {
    // One thread keeps the records in order.
    static QThreadPool* const writer = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return *writer;
}

QByteArray recordOf(const Timestamp& time, const QString& category, const Failure& failure,
                    const QString& details) {
    QStringList lines = {QString(60, '-'), "Zaman    : " + time.toIso(), "Kategori : " + category};
    if (!isBlank(details))
        lines << "Ayrinti  : " + SensitiveDataSanitizer::sanitize(details.trimmed());
    lines << "Hata     : " + SensitiveDataSanitizer::sanitize(failure.message());
    lines << "Iz        : " + SensitiveDataSanitizer::sanitize(failure.trace());
    return (lines.join('\n') + '\n').toUtf8();
}

void prune(const QDir& folder) {
    int seen = 0;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Time)) {
        const bool isLog = name.startsWith("uygulama_") && name.endsWith(".log", Qt::CaseInsensitive);
        if (isLog && ++seen > keptFiles)
            QFile::remove(folder.filePath(name));
    }
}

OptionalText append(const QString& category, const Failure& failure, const QString& details) {
    const std::lock_guard lock(fileMutex);
    const QDir folder(ApplicationPaths::logsFolder());
    const Timestamp now = Clock::now();
    const QByteArray record = recordOf(now, category, failure, details);

    QFile file(folder.filePath("uygulama_" + now.format("yyyyMMdd") + ".log"));
    if (file.exists() && file.size() + record.size() > maximumFileBytes) {
        replaceFile(file.fileName(),
                    folder.filePath("uygulama_" + now.format("yyyyMMdd_HHmmsszzz") + ".log"));
        prune(folder);
    }
    // Unbuffered, so that the record is one write and cannot be split by another process's.
    const bool written = file.open(QIODevice::Append | QIODevice::Unbuffered) &&
                         file.write(record) == record.size() && os::flushToDisk(file);
    return written ? OptionalText(displayPath(file.fileName())) : std::nullopt;
}

} // namespace

OptionalText RuntimeLogService::writeError(const QString& category, const Failure& failure,
                                           const QString& details) {
    try {
        return append(category, failure, details);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void RuntimeLogService::postError(const QString& category, const Failure& failure, const QString& details) {
    backgroundWriter().start([=] { writeError(category, failure, details); });
}

void RuntimeLogService::flush() {
    backgroundWriter().waitForDone();
}

void ThrottledErrorLog::failed(const Failure& failure) {
    const std::lock_guard lock(mutex_);
    const Timestamp now = Clock::now();
    if (lastLoggedAt_ && now - *lastLoggedAt_ < pause_)
        return;
    lastLoggedAt_ = now;
    RuntimeLogService::postError(category_, failure);
}

void ThrottledErrorLog::succeeded() {
    const std::lock_guard lock(mutex_);
    lastLoggedAt_.reset();
}

} // namespace merovia
