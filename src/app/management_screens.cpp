#include "app/management_screens.h"

#include "app/admin_sections.h"
#include "features/admin/presentation/admin_center_screen.h"
#include "features/auth/presentation/admin_access_gate_screen.h"

namespace merovia {

void showSignInGate(ui::PageStack* screens, const QString& username, const QString& lockMessage) {
    const auto onSignedIn = [screens](const AppUser& user) { showAdminCenter(screens, user); };
    screens->replaceAll([&] { return new AdminAccessGateScreen(username, lockMessage, onSignedIn); });
}

void showAdminCenter(ui::PageStack* screens, const AppUser& user) {
    const auto onClosed = [screens](const QString& username, const QString& message) {
        showSignInGate(screens, username, message);
    };
    screens->replaceAll([&] { return new AdminCenterScreen(user, adminSections(), onClosed); });
}

} // namespace merovia
