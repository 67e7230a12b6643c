#pragma once

#include <QString>

#include <memory>

namespace merovia::os {

/// How much of this process is in physical memory.
qint64 residentMemoryBytes();

/// Hands the memory that this process has freed back to the system, where the allocator keeps it for later.
void releaseFreedMemory();

/// The most of this process that has been in physical memory since it started; 0 when the system does not
/// tell.
qint64 peakResidentMemoryBytes();

/// Pushes a folder's renames and deletions through to the disk, where its file system can do that.
void flushFolder(const QString& path);

/// A file whose existence says that a process is at work, and which goes with this object. The system knows
/// whether its holder is alive, so a file left by a crash keeps nobody out and a slow holder is never robbed.
class LockFile {
public:
    /// Null while another holds it, or when the file cannot be made. `note` becomes its content.
    static std::unique_ptr<LockFile> tryAcquire(const QString& path, const QByteArray& note);

    virtual ~LockFile() = default;
};

} // namespace merovia::os
