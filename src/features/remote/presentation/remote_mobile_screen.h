/*
 * Declares the screen that owns the remote session and swaps its sign-in view for an overview
 * while a feed exists.
 */
#pragma once

#include "features/remote/presentation/remote_overview.h"
#include "features/remote/presentation/remote_sign_in_view.h"
#include "ui/page.h"

namespace merovia {

/// The home screen of the teacher module and of remote management.
class RemoteMobileScreen : public ui::Page {
public:
    explicit RemoteMobileScreen(ClientMode mode);

private:
    RemoteSession::Listener sessionListener();
    void addActions();
    void replaceOverview();
    void refresh();
    void announce(const RemoteCall& call);
    void openNotificationSettings();

    // Declared before signIn_, which is constructed with a pointer to it.
    RemoteSession session_;
    RemoteSignInView* signIn_;
    ui::Slot* overviewPlace_;
    // Null while signed out; replaceOverview keeps it in step with the session's feed.
    RemoteOverview* overview_ = nullptr;
    QString search_; ///< outlives a sign-in
    ui::Button* attendanceButton_;
    ui::Button* financeButton_;
    ui::Button* notificationsButton_;
    ui::Button* logoutButton_;
    ui::Button* addStudentButton_;
};

} // namespace merovia
