#include "app/home_screen.h"

#include "app/management_screens.h"
#include "app/startup_failure_screen.h"
#include "features/calls/presentation/call_terminal_screen.h"
#include "features/remote/presentation/remote_mobile_screen.h"
#include "features/server/services/remote_access_server.h"

namespace merovia {

void showHomeScreen(ui::PageStack* screens, const AppLaunchMode& mode, const StartupOutcome& outcome) {
    const bool isManagement = !mode.isClient() && !mode.isDesk();
    if (isManagement && !outcome.startupError)
        return showSignInGate(screens);

    screens->replaceAll([&]() -> QWidget* {
        if (outcome.startupError)
            return new StartupFailureScreen(*outcome.startupError, outcome.startupLogPath);
        if (mode.isClient())
            return new RemoteMobileScreen(mode.teacherModule ? ClientMode::TeacherModule
                                                             : ClientMode::RemoteManagement);
        return new TavrinEkrani(mode.passwordTerminal,
                                [] { return RemoteAccessServer::instance().lacksSchoolNetwork(); });
    });
}

} // namespace merovia
