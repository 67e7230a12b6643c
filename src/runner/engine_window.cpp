/*
 * Runs the main window: it embeds the content view, keeps the tray icon and its menu, and decides
 * whether closing hides the window or ends the program. Requests from the menu, the content's
 * channel and native messages all end in hideToTray, restoreFromTray or exitCompletely.
 * embedContent comes before reveal, as it supplies the content and the icons. isTrayMode_ steers
 * both the tray icon and what closing does.
 */
#include "runner/engine_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace merovia {

EngineWindow::EngineWindow(const LaunchOptions& options)
    : isKiosk_(options.isKiosk), isTrayMode_(options.isTrayMode) {
    setWindowTitle(options.windowTitle);
    setWindowFlag(Qt::WindowStaysOnTopHint, isKiosk_);
    move(10, 10);
    resize(1280, 720);
    // The window manager adds a title bar and a border; where they would push the bottom of the window off a
    // small screen, the window starts maximised instead.
    constexpr QSize frameAllowance(20, 60);
    const QSize available = screen()->availableGeometry().size();
    // The window needs 1300 by 780 with its frame. A free area of 1366 by 728 is wide enough but
    // too low, so the window fills the screen; 1920 by 1040 leaves it at its normal size.
    fillsScreen_ = available.width() < width() + frameAllowance.width() ||
                   available.height() < height() + frameAllowance.height();
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins({});
    // The content's own size hints must not dictate the window's limits; the minimum set below
    // does that.
    content->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(800, 480);

    trayMenu_.setDefaultAction(trayMenu_.addAction("Ac", this, &EngineWindow::restoreFromTray));
    trayMenu_.addAction("Tepsiye Al", this, &EngineWindow::hideToTray);
    trayMenu_.addSeparator();
    trayMenu_.addAction("Tamamen Kapat", this, &EngineWindow::exitCompletely);
    trayIcon_.setContextMenu(&trayMenu_);
    trayIcon_.setToolTip("Merovia");
    connect(&trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as the right click that opens the menu, must not bring the window
        // up.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            restoreFromTray();
    });
}

EngineWindow::~EngineWindow() {
    tearDown();
}

// The reply function keeps a bare pointer to this window, so it must not be called once the window
// is gone.
WindowControlsChannel EngineWindow::channel() {
    return {[this](const QString& method) { return answer(method); }};
}

// The view must not be null. The layout makes it a child of this window, yet rootView_ still owns
// it; destroying it through rootView_ also takes it off the parent's list, so it is not deleted
// twice.
void EngineWindow::embedContent(std::unique_ptr<QWidget> rootView) {
    rootView_ = std::move(rootView);
    setWindowIcon(rootView_->windowIcon());
    trayIcon_.setIcon(rootView_->windowIcon());
    // Noted before the view changes its parent, so that the same child can get the focus back
    // afterwards.
    QWidget* focused = rootView_->focusWidget();
    layout()->addWidget(rootView_.get());
    if (focused)
        focused->setFocus();

    // winId makes the native window if there is none yet. Messages sent while it is being made
    // find nativeWindow_ still null.
    nativeWindow_ = os::NativeWindow::attach(winId(), isKiosk_,
                                             {
                                                 .restoreFromTray = [this] { restoreFromTray(); },
                                                 .hideToTray = [this] { hideToTray(); },
                                                 .exitCompletely = [this] { exitCompletely(); },
                                             });
}

void EngineWindow::reveal() {
    // The picture is thrown away; drawing it lays out and paints the content before the window
    // appears.
    grab();
    addTrayIcon();
    isKiosk_ || fillsScreen_ ? showMaximized() : showNormal();
}

void EngineWindow::hideToTray() {
    // Must come before addTrayIcon, which does nothing outside tray mode and would leave a hidden
    // window without an icon. The mode stays on, so closing the window hides it from then on.
    isTrayMode_ = true;
    addTrayIcon();
    hide();
}

void EngineWindow::restoreFromTray() {
    addTrayIcon();
    // Only the minimised flag is cleared, so a window that the user had maximised comes back
    // maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) |
                   (isKiosk_ || fillsScreen_ ? Qt::WindowMaximized : Qt::WindowNoState));
    show();
    raise();
    activateWindow();
}

void EngineWindow::exitCompletely() {
    trayIcon_.hide();
    hide();
    // This only asks the event loop to end, so the window and icon are hidden first rather than
    // lingering during the clean-up.
    QCoreApplication::exit(0);
}

// May run more than once: the destructor calls it again, and by then both steps find nothing left
// to do.
void EngineWindow::tearDown() {
    trayIcon_.hide();
    rootView_.reset();
}

void EngineWindow::closeEvent(QCloseEvent* event) {
    // A window that refuses to close would hold up the user's sign-out.
    if (isTrayMode_ && !qApp->isSavingSession()) {
        // Qt would otherwise go on with the close after this handler returns.
        event->ignore();
        hideToTray();
    } else {
        exitCompletely();
    }
}

bool EngineWindow::nativeEvent(const QByteArray& type, void* message, qintptr* result) {
    // Until embedContent has attached the native window, every message goes to Qt.
    if (!nativeWindow_ || !nativeWindow_->handleMessage(message))
        return QWidget::nativeEvent(type, message, result);
    *result = 0;
    return true;
}

ChannelReply EngineWindow::answer(const QString& method) {
    if (method == WindowControlsChannel::hideToTray)
        hideToTray();
    else if (method == WindowControlsChannel::exitCompletely)
        QMetaObject::invokeMethod(this, &EngineWindow::exitCompletely, Qt::QueuedConnection);
    else
        return {ChannelReply::Kind::NotImplemented};
    return {ChannelReply::Kind::Success};
}

// Harmless to repeat, so each way of showing or hiding the window can call it without asking about
// the mode.
void EngineWindow::addTrayIcon() {
    if (isTrayMode_)
        trayIcon_.show();
}

} // namespace merovia
