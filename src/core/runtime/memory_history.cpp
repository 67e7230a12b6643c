#include "core/runtime/memory_history.h"

#include "base/clock.h"
#include "base/files.h"
#include "core/logging/runtime_log_service.h"
#include "data/application_paths.h"
#include "os/system.h"

#include <QCoreApplication>
#include <QDir>

namespace merovia {
namespace {

constexpr qint64 megabyte = 1024 * 1024;
constexpr qint64 maximumFileBytes = 2 * megabyte;
constexpr int keptFiles = 7;
constexpr auto warningPause = 1800s;

qint64 megabytesOf(qint64 bytes) {
    return (bytes + megabyte / 2) / megabyte;
}

void prune(const QDir& folder) {
    for (const QString& name : folder.entryList({"saglik_*.csv"}, QDir::Files, QDir::Time).mid(keptFiles))
        QFile::remove(folder.filePath(name));
}

} // namespace

void MemoryHistory::record(const MemorySample& sample) {
    const Timestamp now = Clock::now();
    try {
        appendLine(sample, now);
    } catch (const FileError&) {
        // The warning matters more than the history.
    }
    warnIfHigh(sample, now);
}

void MemoryHistory::appendLine(const MemorySample& sample, const Timestamp& time) const {
    const QByteArray line = QString("%1,%2,%3,%4,%5\n")
                                .arg(time.toIso(), sessionName_)
                                .arg(QCoreApplication::applicationPid())
                                .arg(sample.rssBytes)
                                .arg(sample.peakRssBytes)
                                .toUtf8();
    const QDir folder(ApplicationPaths::logsFolder());
    QFile file(folder.filePath("saglik_" + time.format("yyyyMMdd") + ".csv"));
    if (file.exists() && file.size() + line.size() > maximumFileBytes)
        replaceFile(file.fileName(), folder.filePath("saglik_" + time.format("yyyyMMdd_HHmmss") + ".csv"));

    // One unbuffered write, because other processes append to the same file.
    if (file.open(QIODevice::Append | QIODevice::Unbuffered)) {
        file.write(file.size() == 0 ? "timestamp,session,pid,rss_bytes,peak_rss_bytes\n" + line : line);
        os::flushToDisk(file);
    }
    prune(folder);
}

void MemoryHistory::warnIfHigh(const MemorySample& sample, const Timestamp& time) {
    if (sample.rssBytes < warningBytes || (lastWarnedAt_ && time - *lastWarnedAt_ < warningPause))
        return;
    lastWarnedAt_ = time;
    RuntimeLogService::writeError("RAM_UYARI", Failure("Uygulama RAM kullanımı güvenli eşiği aştı."),
                                  QString("AnlikMB=%1; ZirveMB=%2; EsikMB=%3")
                                      .arg(megabytesOf(sample.rssBytes))
                                      .arg(megabytesOf(sample.peakRssBytes))
                                      .arg(megabytesOf(warningBytes)));
}

} // namespace merovia
