#include "app/merovia_app.h"

#include "app/home_screen.h"
#include "ui/notice.h"

#include <utility>

namespace merovia {

MeroviaApp::MeroviaApp(const AppLaunchMode& mode, const StartupOutcome& outcome)
    : screens_(new ui::PageStack), pendingNotice_(nullIfBlank(outcome.startupNotice)) {
    setWindowTitle(mode.title());
    setAccessibleName(mode.title());
    setWindowIcon(QIcon(ui::SchoolBrandLogo::imagePath));
    setLayout(ui::column({screens_}));
    showHomeScreen(screens_, mode, outcome);
}

MeroviaApp::~MeroviaApp() {
    // The screens go first, so that none of their timers finds the services stopped.
    delete screens_;
    shutDown();
}

void MeroviaApp::showEvent(QShowEvent*) {
    if (const OptionalText notice = std::exchange(pendingNotice_, std::nullopt))
        ui::showNotice(this, *notice, periods().startupNotice);
}

} // namespace merovia
