#pragma once

#include "features/health/domain/system_health_snapshot.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// Shows the state of the installation, and offers the backup, the restore and the trial reset.
class SystemHealthScreen : public ui::Page {
public:
    SystemHealthScreen();

private:
    void refresh();
    void showSnapshot(const SystemHealthSnapshot& snapshot);
    void refreshFailed(const Failure& failure);

    void createBackup();
    void confirmRestore(const DatabaseBackupInfo& backup);
    void scheduleRestore(const DatabaseBackupInfo& backup);
    void cancelRestore();
    void scheduleTestReset();
    void openFolder(const QString& path);

    /// Makes the screen busy until the task has run. Its failure is told in a dialog of that title.
    ui::Task beginAction(const QString& failureTitle);
    FailureHandler showErrorAs(const QString& title);
    void tellNextSteps(const QString& title, const QString& steps);

    ui::Button* refreshButton_;
    ui::Slot* cards_;
    ui::LoadView* loadView_;
    ui::Card* busyLayer_;
    bool hasSnapshot_ = false;
};

} // namespace merovia
