#pragma once

#include "base/json.h"

namespace merovia {

/// Brings this PC's pupils, accounts and payments up to those of the call computer.
class OfflineSnapshotService {
public:
    /// All or nothing. It deletes nothing, and a pupil's photo, PIN and cards stay as they are.
    static void apply(const Json& snapshot);
};

} // namespace merovia
