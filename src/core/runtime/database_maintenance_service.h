#pragma once

#include <QStringList>

namespace merovia {

/// Keeps the database checked.
class DatabaseMaintenanceService {
public:
    /// Throws StateError when SQLite's quick check finds the open database damaged.
    static void verifyIntegrity();

    static bool isQuickCheckHealthy(const QStringList& findings);
};

} // namespace merovia
