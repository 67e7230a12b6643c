#pragma once

#include "core/security/repository.h"
#include "features/students/domain/student_pin_rate_limit_policy.h"

namespace merovia {

/// The PIN entries made at the desk, from which its lock follows.
class PinAttemptLog : public Repository {
public:
    static PinRateLimitDecision currentLockState(const Timestamp& now);

    /// Starts the count of failures anew.
    static void recordSuccess(Id studentId);

    /// Answers the state with this failure counted.
    static PinRateLimitDecision recordFailure();
};

} // namespace merovia
