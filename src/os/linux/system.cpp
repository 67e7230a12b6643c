#include "os/system.h"

#include "base/files.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace merovia::os {
namespace {

QString vendorFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Ostrel";
}

} // namespace

System currentSystem() {
    return System::Linux;
}

QString defaultInstallationRoot() {
    return vendorFolder() + "/Merovia";
}

QString secretStoreFolder() {
    return vendorFolder() + "/MeroviaSecrets";
}

QString prepareSharedFolder(const QString& path) {
    ensureFolder(path);
    const QByteArray folder = QFile::encodeName(path);
    struct stat own {};
    if (::stat(folder.constData(), &own) != 0 || own.st_uid != ::geteuid())
        return path;
    struct stat above {};
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    // A group that its owner is not in is refused, and the folder keeps the one it has.
    if (::stat(parent.constData(), &above) == 0 && above.st_gid != own.st_gid)
        static_cast<void>(::chown(folder.constData(), static_cast<uid_t>(-1), above.st_gid));
    ::chmod(folder.constData(), S_ISGID | S_IRWXU | S_IRWXG);
    return path;
}

std::optional<QString> shareWithComputerUsers(const QString&) {
    return std::nullopt;
}

QString userHomeFolder() {
    return qEnvironmentVariable("HOME").trimmed();
}

bool flushToDisk(QFileDevice& file) {
    return file.flush() && ::fdatasync(file.handle()) == 0;
}

} // namespace merovia::os
