#pragma once

#include "app/lifecycle.h"
#include "ui/page.h"

namespace merovia {

/// Puts the screen that a mode begins with on the window's stack.
void showHomeScreen(ui::PageStack* screens, const AppLaunchMode& mode, const StartupOutcome& outcome);

} // namespace merovia
