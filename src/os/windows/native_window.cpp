/*
 * Ties a window id to the Win32 helper that serves it: attach builds the adapter, and each native
 * message given to it is unpacked and passed on.
 */
#include "os/native_window.h"

#include "os/windows/win32/win32_window.h"

namespace merovia::os {
namespace {

class WindowsNativeWindow : public NativeWindow {
public:
    WindowsNativeWindow(HWND handle, bool blocksScreensaver, WindowCommands commands)
        : window_(handle, blocksScreensaver, std::move(commands)) {}

    // `message` must point to a MSG, the form in which Qt hands over native events on Windows.
    // lParam is left behind, since no handled message needs it.
    bool handleMessage(void* message) override {
        const auto* posted = static_cast<const MSG*>(message);
        return window_.handleMessage(posted->message, posted->wParam);
    }

private:
    win32::Win32Window window_;
};

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::attach(quintptr windowId, bool blocksScreensaver,
                                                   WindowCommands commands) {
    return std::make_unique<WindowsNativeWindow>(reinterpret_cast<HWND>(windowId), blocksScreensaver,
                                                 std::move(commands));
}

} // namespace merovia::os
