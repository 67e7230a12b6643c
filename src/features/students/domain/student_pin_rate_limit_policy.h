#pragma once

#include "base/timestamp.h"

namespace merovia {

struct PinRateLimitDecision {
    qint64 failureCount = 0;
    std::optional<Timestamp> lockedUntil; ///< none once the lock has run out
};

/// How long wrong guesses close the PIN entry of the desk.
class StudentPinRateLimitPolicy {
public:
    /// Older failures do not count.
    static constexpr std::chrono::minutes window{10};

    static std::chrono::minutes lockLength(qint64 failureCount) {
        return failureCount >= 10 ? 5min : failureCount >= 5 ? 1min : 0min;
    }

    /// Whether this very failure begins a longer lock than the one before it did.
    static bool escalates(qint64 failureCount) {
        return lockLength(failureCount) > lockLength(failureCount - 1);
    }

    static PinRateLimitDecision evaluate(qint64 failureCount, const std::optional<Timestamp>& lastFailureAt,
                                         const Timestamp& now) {
        const std::chrono::minutes length = lockLength(failureCount);
        if (length == 0min || !lastFailureAt || *lastFailureAt + length <= now)
            return {.failureCount = failureCount};
        return {.failureCount = failureCount, .lockedUntil = *lastFailureAt + length};
    }
};

} // namespace merovia
