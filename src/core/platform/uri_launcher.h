#pragma once

#include "os/system.h"

#include <QStringList>

namespace merovia {

/// Opens links and folders with whatever the user's system has chosen for them. Starts a process, so it
/// belongs on a worker.
class WindowsUriLauncher {
public:
    /// Opens an https or mailto link, handing its text on exactly as given.
    static void open(const QString& uri, os::System system = os::currentSystem());

    static void openFolder(const QString& path, os::System system = os::currentSystem());

    /// The arguments with which Windows is asked to open a link.
    static QStringList argumentsFor(const QString& uri);
};

} // namespace merovia
