#include "os/linux/file_lock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace merovia::os {

FileLock::FileLock(const QString& path, bool isSharedWithGroup)
    : descriptor_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                         isSharedWithGroup ? 0660 : 0600)) {
    // The creator's umask may have taken the group's right to write, and with it the right to lock.
    if (isSharedWithGroup && isUsable())
        ::fchmod(descriptor_, 0660);
}

FileLock::~FileLock() {
    if (isUsable())
        ::close(descriptor_);
}

bool FileLock::tryLock() {
    return ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
}

bool FileLock::lock() {
    while (::flock(descriptor_, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool FileLock::wasRemoved() const {
    struct stat status {};
    return ::fstat(descriptor_, &status) != 0 || status.st_nlink == 0;
}

} // namespace merovia::os
