#pragma once

#include "features/admin/presentation/admin_card.h"
#include "ui/page.h"

namespace merovia {

class AdminSessionHeader;
class AdminSidebar;
class InactivityLock;

/// The main screen of the management program. It offers the sections that the user has the right to, and it
/// owns the session: whatever was opened from it goes when it goes.
class AdminCenterScreen : public ui::Page {
public:
    /// Must remove the centre. It is told whose session ended, and why.
    using ClosedHandler = std::function<void(const QString& username, const QString& message)>;

    AdminCenterScreen(AppUser user, AdminCards cards, ClosedHandler onClosed);

private:
    void addTitleActions();
    void loadSessionTimeout();
    void loadStoredRights();
    AdminCards offeredCards() const;

    void openSection(const AdminCard& card);
    void showDashboard();
    void buildDashboard();

    void changePassword();
    void lockByHand();
    void lockForInactivity();
    void closeSession(const QString& action, const QString& message);

    AppUser user_;
    AdminCards cards_;
    ClosedHandler onClosed_;
    AdminRights rights_;
    InactivityLock* inactivityLock_;
    AdminSidebar* sidebar_;
    AdminSessionHeader* header_;
    ui::PageStack* sections_;
    QString currentSection_; ///< its title; empty for the dashboard
    bool isClosed_ = false;
};

} // namespace merovia
