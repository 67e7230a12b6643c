#include "app/home_screen.h"

#include "app/startup_failure_screen.h"
#include "ui/window_controls.h"

namespace merovia {

void showHomeScreen(ui::PageStack* screens, const AppLaunchMode& mode, const StartupOutcome& outcome) {
    screens->replaceAll([&]() -> QWidget* {
        if (outcome.startupError)
            return new StartupFailureScreen(*outcome.startupError, outcome.startupLogPath);

        auto* page = new ui::Page(mode.title());
        page->showLogo();
        page->addTitleAction(new ui::WindowsWindowControls);
        return page;
    });
}

} // namespace merovia
