/*
 * Switches between a sign-in view and the overview of the signed-in feed, and matches the title
 * and the buttons to what the user may do. The session drives it through the listener: a replaced
 * feed gets a new overview, and other changes go through refresh. Both views sit in the body at
 * once, and refresh shows one of them. overview_ must be set exactly when the session has a feed,
 * since refresh relies on it.
 */
#include "features/remote/presentation/remote_mobile_screen.h"

#include "core/platform/app_version.h"
#include "features/remote/presentation/notification_settings_dialog.h"
#include "features/remote/presentation/remote_attendance_screen.h"
#include "features/remote/presentation/remote_finance_screen.h"
#include "ui/focus.h"
#include "ui/kit.h"
#include "ui/window_controls.h"

#include <QApplication>

namespace merovia {

using namespace ui;

namespace {

constexpr auto callNotice = 8s;

Label* footer() {
    const QString line = QString("Ostrel Elektronik • Sürüm %1 • %2").arg(appVersion, releaseName);
    return text(line, TextStyle::Caption)->centered();
}

/// From behind other windows, from the task bar or from the tray.
void bringToFront(QWidget* window) {
    // Clears only the minimized bit, so a maximized window comes back maximized; show then covers
    // a window hidden in the tray.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

RemoteMobileScreen::RemoteMobileScreen(ClientMode mode)
    : Page({}),
      session_(mode, sessionListener()),
      signIn_(new RemoteSignInView(&session_)),
      overviewPlace_(new Slot) {
    showLogo(36);
    setBody(column({grow(signIn_), grow(overviewPlace_), footer()}, theme::smallGap));
    // Must come before refresh, which uses the buttons made here.
    addActions();
    refresh();
    signIn_->setFocus();
}

// These callbacks use widgets that the constructor body sets up, so the session must not call them
// before that body has run.
RemoteSession::Listener RemoteMobileScreen::sessionListener() {
    return {
        .onChanged = [this] { refresh(); },
        .onFeedReplaced = [this] { replaceOverview(); },
        .playSound = QApplication::beep,
        .announce = [this](const RemoteCall& call) { announce(call); },
        .onFailure = [this](const Failure& failure) { showFailure(this, failure.message()); },
        // Out of the tray to its sign-in form, which holds the refusal: hidden, it would alert nobody.
        .onStoredSignInRefused = [this] { bringToFront(window()); },
    };
}

void RemoteMobileScreen::addActions() {
    attendanceButton_ = iconButton("Öğrenci devam takibi", "fact_check", [this] {
        // Asks for the feed on the press, as it changes with each sign-in. The button is visible
        // only while a feed allows managing, so the pointer is set then.
        open([this] { return new RemoteAttendanceScreen(session_.feed()->api().link()); });
    });
    financeButton_ = iconButton("Aidat ve ödeme takibi", "payments", [this] {
        open([this] { return new RemoteFinanceScreen(session_.feed()->api().link()); });
    });
    notificationsButton_ =
        iconButton("Bildirim ayarları", "notifications_active", [this] { openNotificationSettings(); });
    logoutButton_ = iconButton("Çıkış", "logout", [this] { session_.logout(); });
    for (Button* action : {attendanceButton_, financeButton_, notificationsButton_, logoutButton_})
        addTitleAction(action);
    addTitleAction(new WindowsWindowControls);
    // Shown only to a signed-in manager, for whom overview_ exists; the empty argument opens the
    // form for a new pupil.
    addStudentButton_ =
        setFloatingButton("Öğrenci ekle", "person_add", [this] { overview_->openStudentForm({}); });
}

void RemoteMobileScreen::replaceOverview() {
    // Without an overview the last search is left as it is: a search for "5A" is saved at
    // sign-out, survives while overview_ is null, and is given to the overview of the next
    // sign-in.
    if (overview_)
        search_ = overview_->search();
    RemoteFeed* feed = session_.feed();
    overview_ = feed ? new RemoteOverview(feed, search_, [this] { refresh(); }) : nullptr;
    overviewPlace_->setContent(overview_ ? Item(overview_) : stretch());
    // Runs after overview_ matches the feed and before the focus moves, so that the view taking
    // the focus has been made visible.
    refresh();
    takeFocus(overview_ ? static_cast<QWidget*>(overview_) : signIn_);
}

void RemoteMobileScreen::refresh() {
    const RemoteFeed* feed = session_.feed();
    const bool isSignedIn = feed != nullptr;
    const bool mayManage = feed && feed->canManageSchool();
    // The bullet in the title marks unread messages, so they can be noticed from the title alone.
    const QString teacherTitle = feed && feed->unreadCount() > 0 ? "Merovia • Öğretmen" : "Merovia Öğretmen";
    setTitle(session_.isTeacherModule() ? teacherTitle : "Merovia");

    attendanceButton_->setVisible(mayManage);
    financeButton_->setVisible(mayManage);
    notificationsButton_->setVisible(isSignedIn);
    notificationsButton_->setIconName(session_.notificationSettings().enabled ? "notifications_active"
                                                                              : "notifications_off");
    logoutButton_->setVisible(isSignedIn);
    addStudentButton_->setVisible(mayManage);
    // The check of mayManage comes first because overview_ is null while nobody is signed in.
    addStudentButton_->setEnabled(mayManage && !overview_->isBusy());

    signIn_->setVisible(!isSignedIn);
    overviewPlace_->setVisible(isSignedIn);
    isSignedIn ? overview_->refresh(session_.isReconnecting()) : signIn_->refresh();
}

// Only the teacher module comes to the front; elsewhere the notice and the scrolling have to do.
// The notice appears even if the call is not in the list, and a missing name gets a general word.
void RemoteMobileScreen::announce(const RemoteCall& call) {
    if (session_.isTeacherModule())
        bringToFront(window());
    // The call named below is usually the newest, at the foot of the list.
    if (overview_)
        overview_->showCall(call.id);
    showNotice(
        this,
        QString("%1 • %2 çağrıldı.").arg(call.studentName.value_or("Öğrenci"), call.className.value_or("")),
        callNotice);
}

void RemoteMobileScreen::openNotificationSettings() {
    const auto save = [this](const CallNotificationSettings& settings) {
        session_.saveNotificationSettings(settings);
    };
    (new NotificationSettingsDialog(this, session_.notificationSettings(), save))->open();
}

} // namespace merovia
