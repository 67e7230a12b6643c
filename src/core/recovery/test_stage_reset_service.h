#pragma once

#include "base/text.h"

namespace merovia {

/// Wipes the data of a trial period at the next start: database, photos, reports and backups. The logs stay.
class TestStageResetService {
public:
    static void scheduleReset();

    /// For the start-up, before a pending restore and before the database is opened. Answers the notice for
    /// the user. After a failure the request stays, and the next start tries again.
    static OptionalText applyPendingResetIfAny();
};

} // namespace merovia
