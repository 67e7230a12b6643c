#include "os/system.h"

#include <QFileDevice>
#include <QStandardPaths>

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

QString userHomeFolder() {
    return qEnvironmentVariable("HOME").trimmed();
}

bool flushToDisk(QFileDevice& file) {
    return file.flush() && ::fdatasync(file.handle()) == 0;
}

} // namespace merovia::os
