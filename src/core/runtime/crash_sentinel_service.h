#pragma once

#include <QString>

namespace merovia {

/// Notices that the previous process of a mode did not end cleanly: a session leaves a lock file that only a
/// clean shutdown removes. Neither operation throws.
class CrashSentinelService {
public:
    static void beginSession(const QString& modeKey);
    static void markCleanShutdown();
};

} // namespace merovia
