#include "os/resources.h"

#include "base/files.h"
#include "os/linux/file_lock.h"

#include <QFile>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace merovia::os {
namespace {

class HeldLockFile : public LockFile {
public:
    HeldLockFile(QString path, std::unique_ptr<FileLock> lock)
        : path_(std::move(path)), lock_(std::move(lock)) {}

    ~HeldLockFile() override { QFile::remove(path_); }

private:
    QString path_;
    std::unique_ptr<FileLock> lock_;
};

} // namespace

qint64 residentMemoryBytes() {
    const qint64 residentPages = readFile("/proc/self/statm").split(' ').value(1).toLongLong();
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

void releaseFreedMemory() {
    ::malloc_trim(0);
}

qint64 peakResidentMemoryBytes() {
    // The high-water mark, as "VmHWM:     53244 kB".
    for (const QByteArray& line : readFile("/proc/self/status").split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

void flushFolder(const QString& path) {
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

std::unique_ptr<LockFile> LockFile::tryAcquire(const QString& path, const QByteArray& note) {
    auto lock = std::make_unique<FileLock>(path);
    // The last holder may have removed the file between our opening and our locking it.
    if (!lock->isUsable() || !lock->tryLock() || lock->wasRemoved())
        return nullptr;
    if (QFile file(path); file.open(QIODevice::WriteOnly))
        file.write(note);
    return std::make_unique<HeldLockFile>(path, std::move(lock));
}

} // namespace merovia::os
