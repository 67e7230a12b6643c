#pragma once

#include <QStringList>

namespace merovia {

/// Which of the five programs this process is. With no flag set it is the management program.
struct AppLaunchMode {
    bool callScreen = false; ///< set for the PIN terminal too
    bool passwordTerminal = false;
    bool teacherModule = false;
    bool remoteManagement = false;

    static AppLaunchMode fromArguments(const QStringList& arguments);

    /// A client works through the call computer's server and never opens a database.
    bool isClient() const { return teacherModule || remoteManagement; }

    /// The call screen or the PIN terminal, on the computer that holds the database.
    bool isDesk() const { return callScreen && !isClient(); }

    /// Names the mode in single-instance claims, session locks and heartbeats.
    QString key() const;

    QString title() const;
};

/// A mode key as it may stand in a file name.
QString safeSessionName(const QString& modeKey);

} // namespace merovia
