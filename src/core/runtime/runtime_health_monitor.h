#pragma once

#include <QString>

namespace merovia {

/// Keeps the heartbeat file of an unattended process for an outside watchdog, and samples its memory use. The
/// beat comes from the UI thread, so a frozen window stops it; the files are written on other threads.
class RuntimeHealthMonitor {
public:
    /// Writes the first heartbeat and sample itself, so it belongs on a worker. Does nothing while started.
    static void start(const QString& modeKey);

    /// Removes the heartbeat file. For the UI thread; it never fails.
    static void stop();

    static QString heartbeatFileNameForSession(const QString& modeKey);

    /// The highest resident size that the monitor has seen; 0 in a process where it never ran.
    static qint64 peakRssBytes();
};

} // namespace merovia
