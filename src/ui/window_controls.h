#pragma once

#include "core/platform/window_controls_channel.h"

#include <QWidget>

namespace merovia::ui {

/// The pair of buttons in a main screen's title bar: hide to the tray, and end the program for good.
class WindowsWindowControls : public QWidget {
public:
    WindowsWindowControls();

    /// The channel on which every such pair in this process reaches the runner.
    static void setChannel(WindowControlsChannel channel);

private:
    void confirmExit();
    void call(const QString& method);
};

} // namespace merovia::ui
