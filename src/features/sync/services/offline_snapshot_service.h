#pragma once

#include "base/json.h"

namespace merovia {

/// Brings this PC's pupils, accounts and payments up to those of the call computer.
class OfflineSnapshotService {
public:
    /// All or nothing, but for a pupil entry whose times cannot be read: that one is left out and logged, and
    /// the answer counts such entries. It deletes nothing, and a pupil's photo, PIN and cards stay as they
    /// are.
    static int apply(const Json& snapshot);

    /// How many pupil entries the last snapshot applied in this process left out; 0 before the first.
    static int skippedAtLastApply();
};

} // namespace merovia
