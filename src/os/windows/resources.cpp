/*
 * Answers questions of memory, folder flushing and file locks by turning Qt paths and bytes into
 * the standard strings that the win32 layer takes.
 */
#include "os/resources.h"

#include "base/files.h"
#include "os/windows/win32/system_resources.h"

#include <malloc.h>

namespace merovia::os {
namespace {

class HeldLockFile : public LockFile {
public:
    HeldLockFile(const QString& path, const QByteArray& note)
        : file(displayPath(path).toStdWString(), note.toStdString()) {}

    win32::ExclusiveFile file;
};

} // namespace

qint64 residentMemoryBytes() {
    return win32::workingSetBytes();
}

// Gives unused heap memory back to Windows; blocks still in use stay where they are.
void releaseFreedMemory() {
    _heapmin();
}

qint64 peakResidentMemoryBytes() {
    return win32::peakWorkingSetBytes();
}

void flushFolder(const QString& path) {
    win32::flushFolder(displayPath(path).toStdWString());
}

// Holding the file is the lock, so it lasts as long as the returned object.
std::unique_ptr<LockFile> LockFile::tryAcquire(const QString& path, const QByteArray& note) {
    auto lock = std::make_unique<HeldLockFile>(path, note);
    if (!lock->file.isHeld())
        return nullptr;
    return lock;
}

} // namespace merovia::os
