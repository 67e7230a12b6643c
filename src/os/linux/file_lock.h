#pragma once

#include <QString>

namespace merovia::os {

/// An exclusive lock on a file, which the kernel gives up when its holder dies.
class FileLock {
public:
    /// Opens or creates the file without locking it. A file shared with the group can be locked by every
    /// account of that group.
    explicit FileLock(const QString& path, bool isSharedWithGroup = false);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isUsable() const { return descriptor_ >= 0; }
    bool tryLock();
    bool lock();

    /// Whether the file has lost its name since it was opened.
    bool wasRemoved() const;

private:
    int descriptor_;
};

} // namespace merovia::os
