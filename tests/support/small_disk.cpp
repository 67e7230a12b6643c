/*
 * Uses Linux mounts to imitate a full or unwritable disk. Both classes first give the thread its
 * own mount namespace, which takes mount privileges, then mount over the folder and throw
 * StateError on failure.
 */
#include "support/small_disk.h"

#include "base/errors.h"
#include "base/files.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"

#include <sched.h>
#include <sys/mount.h>

namespace merovia::test {

namespace {

/// Mounts of this thread's own, which nobody else sees.
bool ownMounts() {
    // A new namespace may still share mount events with its parent; making the whole tree private
    // keeps the later mounts from spreading.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : folder_(ensureFolder(folder).toUtf8()) {
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (!ownMounts() || mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) != 0)
        throw StateError("Could not mount a disk at " + folder);
}

// Must run on a thread that sees the mount. MNT_DETACH succeeds even while files there are open.
SmallDisk::~SmallDisk() {
    umount2(folder_.constData(), MNT_DETACH);
}

} // namespace merovia::test

namespace merovia::test {

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(ensureFolder(folder).toUtf8()) {
    const char* path = folder_.constData();
    // The first bind makes the folder a mount of its own; Linux ignores MS_RDONLY there, so a
    // remount sets it.
    if (!ownMounts() || mount(path, path, nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
        mount(nullptr, path, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        throw StateError("Could not make " + folder + " read-only");
}

ReadOnlyFolder::~ReadOnlyFolder() {
    umount2(folder_.constData(), MNT_DETACH);
}

std::unique_ptr<ReadOnlyFolder> freezeSchoolDataRoot() {
    // Opening the database makes the folders that a start needs.
    DatabaseService::instance().database();
    for (const QString& folder : {ApplicationPaths::recoveryFolder(), ApplicationPaths::logsFolder()})
        if (folder.isEmpty())
            throw StateError("The data root has no folder for its recovery files or logs");
    DatabaseService::instance().close();
    return std::make_unique<ReadOnlyFolder>(ApplicationPaths::windowsSchoolRoot());
}

} // namespace merovia::test
