#pragma once

#include <QStringList>

namespace merovia {

/// What the flags mean for the window. The runner matches them exactly and knows no remote-management flag,
/// so that mode shares the management window's title and mutex.
struct LaunchOptions {
    QString windowTitle; ///< fixed: a second start finds the running window by it
    QString mutexName;
    bool isKiosk = false;    ///< maximised, on top and awake
    bool isTrayMode = false; ///< has a tray icon, and closing hides the window

    static LaunchOptions fromArguments(const QStringList& arguments);
};

} // namespace merovia
