#pragma once

#include "features/network/domain/windows_network_configuration.h"
#include "ui/page.h"
#include "ui/task.h"

namespace merovia {

/// Shows the adapter that carries this PC's address, and switches it between a fixed and an automatic one.
class NetworkSettingsScreen : public ui::Page {
public:
    NetworkSettingsScreen();

private:
    void load(const Callback& afterwards = {});
    void showConfiguration(const WindowsNetworkConfiguration& configuration);
    void showError(const Failure& failure);

    void makeStatic(const WindowsNetworkConfiguration& configuration);
    void restoreDhcp(const WindowsNetworkConfiguration& configuration);
    void runChange(const Callback& change);

    /// Makes the screen busy until the task has run. Its failure goes to the error card.
    ui::Task beginWork();

    ui::Button* refreshButton_;
    QWidget* progress_;
    ui::Slot* error_;
    ui::Slot* adapter_;
};

} // namespace merovia
