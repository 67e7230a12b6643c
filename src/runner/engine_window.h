#pragma once

#include "core/platform/window_controls_channel.h"
#include "os/native_window.h"
#include "runner/launch_options.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace merovia {

/// The main window of a process. It hosts the application's root view, owns the tray icon and answers the
/// window-controls channel.
class EngineWindow : public QWidget {
public:
    explicit EngineWindow(const LaunchOptions& options);
    ~EngineWindow() override;

    WindowControlsChannel channel();

    void embedContent(std::unique_ptr<QWidget> rootView);

    /// Draws the first frame and only then shows the window.
    void reveal();

    void hideToTray();
    void restoreFromTray();

    /// Ends the message loop.
    void exitCompletely();

    /// Destroys the root view, which shuts the application down.
    void tearDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    ChannelReply answer(const QString& method);
    void addTrayIcon();

    bool isKiosk_;
    bool isTrayMode_;
    bool fillsScreen_ = false; ///< a screen too small for the window and its frame is given to it whole
    std::unique_ptr<QWidget> rootView_;
    std::unique_ptr<os::NativeWindow> nativeWindow_;
    QMenu trayMenu_;
    QSystemTrayIcon trayIcon_;
};

} // namespace merovia
