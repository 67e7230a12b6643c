#pragma once

#include "core/runtime/background.h"
#include "features/health/domain/system_health_snapshot.h"
#include "ui/layout.h"

namespace merovia {

/// What the buttons of the health cards do.
struct HealthCommands {
    Callback createBackup;
    std::function<void(const DatabaseBackupInfo&)> scheduleRestore;
    Callback cancelRestore;
    Callback scheduleTestReset;
    std::function<void(const QString& path)> openFolder;
};

/// The cards that present a snapshot, from top to bottom.
ui::Items healthCards(const SystemHealthSnapshot& snapshot, const HealthCommands& commands);

} // namespace merovia
