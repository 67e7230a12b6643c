#pragma once

#include "core/security/app_user.h"
#include "ui/page.h"

// The management program goes back and forth between two screens, each of which replaces the other.

namespace merovia {

void showSignInGate(ui::PageStack* screens, const QString& username = {}, const QString& lockMessage = {});
void showAdminCenter(ui::PageStack* screens, const AppUser& user);

} // namespace merovia
