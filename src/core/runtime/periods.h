#pragma once

#include <chrono>

namespace merovia {

using namespace std::chrono_literals;

/// How often the program's timers tick and how long it waits. Tests shorten these instead of sleeping.
struct Periods {
    using Period = std::chrono::milliseconds;

    // Start-up and shutdown
    Period databaseStartupLimit = 30s;
    Period maintenanceStepLimit = 20s;
    Period dailyBackupLimit = 60s;
    Period shutdownStepLimit = 5s;

    // Notices
    Period notice = 4s;
    Period startupNotice = 12s;

    // Health
    Period heartbeat = 30s;
    Period memorySample = 300s;
    Period recoveryLockWait = 30s;
    Period databaseReleaseWait = 2s; ///< for a process that is just closing the database
    Period networkSettle = 5s;       ///< after the adapter's address was changed

    // The desk
    Period readerIdle = 220ms;      ///< the silence that ends a value on the call screen
    Period pinTerminalIdle = 700ms; ///< and on the PIN terminal
    Period pinEntryIdle = 12s;      ///< digits left on the pad or in the PIN dialog are forgotten after it
    Period callTrackingRefresh = 2s;
    Period deskUpkeepLook = 1h; ///< for stale calls and a new day's backup, while the desk runs for days
    Period speechLimit = 45s;
    Period speechRepeatPause = 650ms;
    Period cameraLimit = 4s; ///< for the head of its answer, and again for the body
    Period cameraRetryPause = 350ms;
    Period cameraBackOff = 30s; ///< after a camera did not answer in time, a call's photo tries it once

    // The server
    Period overdueCheck = 60s;
    Period requestArrivalLimit = 30s;
    Period bodyRateGrace = 2s;       ///< before a body must arrive at the listener's minimum rate
    Period serverRestartSecond = 1s; ///< one second of the wait before a restart
    Period serverAddressCheck = 5s;  ///< a look at the PC's address, for one that comes late or moves

    // The administration centre
    Period inactivityMinute = 60s; ///< one minute of the session limit
    Period offlineSync = 60s;

    // The clients
    Period callPoll = 5s;
    Period sessionRefresh = 600s;
    Period pendingCallReminder = 120s;
    Period reconnectWatchdog = 8s;
    Period remoteChangeLimit = 20s; ///< for the answer to a change that remote management sends
};

inline Periods& periods() {
    static Periods current;
    return current;
}

} // namespace merovia
