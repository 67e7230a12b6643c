#include "support/small_disk.h"

#include "base/errors.h"
#include "base/files.h"

#include <sched.h>
#include <sys/mount.h>

namespace merovia::test {

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : folder_(ensureFolder(folder).toUtf8()) {
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) != 0)
        throw StateError("Could not mount a disk at " + folder);
}

SmallDisk::~SmallDisk() {
    umount2(folder_.constData(), MNT_DETACH);
}

} // namespace merovia::test
