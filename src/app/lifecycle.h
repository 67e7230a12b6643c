#pragma once

#include "base/text.h"
#include "core/platform/app_launch_mode.h"

#include <chrono>
#include <functional>

namespace merovia {

/// What the first screen needs to know of the start-up.
struct StartupOutcome {
    OptionalText startupError;   ///< why the database cannot be used
    OptionalText startupLogPath; ///< the log file that holds that failure
    OptionalText startupNotice;  ///< what a pending reset or restore has done
};

/// Sends what the toolkit reports as critical, and exceptions that nobody caught, to the error log.
void installGlobalErrorHandlers();

/// Everything that happens before the first screen. None when another process runs this mode.
std::optional<StartupOutcome> startUp(const AppLaunchMode& mode);

/// Waits for a step for at most `limit`. Its failure is logged under `code` and stops nothing; false then.
bool runMaintenanceStep(const QString& code, std::chrono::milliseconds limit, std::function<void()> step);

/// Ends what startUp began. It returns when every step is done or out of time.
void shutDown();

} // namespace merovia
