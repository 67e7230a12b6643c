#pragma once

#include "os/resources.h"

namespace merovia {

/// Lets one process at a time replace or delete the database. Every start takes it before it opens the
/// database, so none opens a file that is about to go.
class RecoveryLock {
public:
    static constexpr const char* fileName = "database_restore.lock";

    /// Waits for another holder, and throws StateError when that takes too long.
    RecoveryLock();

private:
    std::unique_ptr<os::LockFile> file_;
};

} // namespace merovia
