#include "os/system.h"

#include "base/files.h"

#include <QDir>
#include <QFileDevice>
#include <QStandardPaths>

#include <io.h>

namespace merovia::os {

System currentSystem() {
    return System::Windows;
}

QString defaultInstallationRoot() {
    const QString configured = qEnvironmentVariable("PROGRAMDATA").trimmed();
    const QString programData = configured.isEmpty() ? "C:\\ProgramData" : configured;
    return QDir::fromNativeSeparators(programData) + "/Ostrel/Merovia";
}

QString secretStoreFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Ostrel/MeroviaSecrets";
}

QString prepareSharedFolder(const QString& path) {
    return ensureFolder(path);
}

QString userHomeFolder() {
    return QDir::fromNativeSeparators(qEnvironmentVariable("USERPROFILE").trimmed());
}

bool flushToDisk(QFileDevice& file) {
    return file.flush() && _commit(file.handle()) == 0;
}

} // namespace merovia::os
