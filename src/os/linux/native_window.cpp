#include "os/native_window.h"

namespace merovia::os {

std::unique_ptr<NativeWindow> NativeWindow::attach(quintptr, bool, WindowCommands) {
    // The window manager draws the title bar and sends no commands, so there is nothing to attach.
    return nullptr;
}

} // namespace merovia::os
