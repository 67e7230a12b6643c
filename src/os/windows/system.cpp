#include "os/system.h"

#include "base/files.h"
#include "os/windows/win32/folder_access.h"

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

std::optional<QString> shareWithComputerUsers(const QString& folder) {
    using Outcome = win32::FolderSharing::Outcome;
    const win32::FolderSharing sharing =
        win32::shareWithUsers(QDir::toNativeSeparators(folder).toStdWString());
    switch (sharing.outcome) {
    case Outcome::alreadyShared:
    case Outcome::shared:
        return std::nullopt;
    case Outcome::notKept:
        return "Windows klasöre verilen izinleri saklamadı; bu disk dosya izinlerini tutmuyor.";
    case Outcome::refused:
        break;
    }
    if (sharing.error == ERROR_ACCESS_DENIED)
        return "Bu Windows hesabı klasörün izinlerini değiştiremiyor; klasörü oluşturan hesap veya bir yönetici "
               "programı bir kez açmalı.";
    return QString("Windows klasörün izinlerini değiştirmedi (hata %1).").arg(sharing.error);
}

// The data root normally passes its rights on to the secrets folder below it; a root that the program found
// rather than made did not get them, so the folder asks for them itself. What the data root could not get is
// logged at start-up.
QString prepareSharedFolder(const QString& path) {
    ensureFolder(path);
    shareWithComputerUsers(path);
    return path;
}

QString userHomeFolder() {
    return QDir::fromNativeSeparators(qEnvironmentVariable("USERPROFILE").trimmed());
}

bool flushToDisk(QFileDevice& file) {
    return file.flush() && _commit(file.handle()) == 0;
}

} // namespace merovia::os
