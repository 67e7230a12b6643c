#pragma once

#include <QString>

namespace merovia::os {

/// An exclusive lock on a file, which the kernel gives up when its holder dies.
class FileLock {
public:
    /// Opens or creates the file without locking it.
    explicit FileLock(const QString& path);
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
