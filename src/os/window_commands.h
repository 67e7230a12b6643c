#pragma once

#include <functional>

namespace merovia::os {

/// What the tray menu, and on Windows any other program, may ask of the main window.
struct WindowCommands {
    std::function<void()> restoreFromTray;
    std::function<void()> hideToTray;
    std::function<void()> exitCompletely;
};

} // namespace merovia::os
