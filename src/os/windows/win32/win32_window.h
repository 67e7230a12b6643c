#pragma once

#include "os/window_commands.h"

#include <windows.h>

#include <optional>
#include <string>

namespace merovia::win32 {

/// What the main window does that only Win32 can: the theme of its title bar, keeping the screensaver off,
/// and the commands that other programs may post to it.
class Win32Window {
public:
    static constexpr WORD restoreCommand = 41001;
    static constexpr WORD exitCommand = 41002;
    static constexpr WORD hideCommand = 41003;

    Win32Window(HWND handle, bool blocksScreensaver, os::WindowCommands commands);

    /// True when the message is dealt with and its result is 0.
    bool handleMessage(UINT message, WPARAM wParam);

    /// Brings another process's window to the front, also from the tray. False when no window has that title.
    static bool raiseByTitle(const std::wstring& title, bool topmost);

    /// None when the user has not chosen between light and dark.
    static std::optional<bool> prefersDarkTheme();

private:
    bool runCommand(WORD command) const;
    void applyTitleBarTheme() const;

    HWND handle_;
    bool blocksScreensaver_;
    os::WindowCommands commands_;
};

} // namespace merovia::win32
