/*
 * Handles the few window messages that the toolkit leaves to Win32 and keeps the title bar in the
 * user's theme. A second process calls raiseByTitle, which posts restoreCommand; in the first
 * process that message arrives at handleMessage and ends in the matching callback. A message that
 * is not handled gives false, so the caller can pass it on.
 */
#include "os/windows/win32/win32_window.h"

#include <dwmapi.h>

namespace merovia::win32 {
namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, which older SDKs do not name.
constexpr DWORD immersiveDarkMode = 20;

} // namespace

Win32Window::Win32Window(HWND handle, bool blocksScreensaver, os::WindowCommands commands)
    : handle_(handle), blocksScreensaver_(blocksScreensaver), commands_(std::move(commands)) {
    applyTitleBarTheme();
}

bool Win32Window::handleMessage(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_COMMAND:
        return runCommand(LOWORD(wParam));
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off: 0xF142 becomes
        // 0xF140, which is SC_SCREENSAVE. Answering true swallows the request, and the screen
        // stays on.
        return blocksScreensaver_ &&
               ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER);
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme();
        return true;
    default:
        return false;
    }
}

bool Win32Window::raiseByTitle(const std::wstring& title, bool topmost) {
    // The whole title must match. Hidden windows are found too, which lets a window in the tray be
    // raised.
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window)
        return false;
    // Only a minimised window is restored, since SW_RESTORE would shrink a maximised one.
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    // The flags make Windows ignore the zero position and size.
    SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    // The toolkit draws nothing in a window that it still believes hidden, so its owner must restore it too.
    PostMessageW(window, WM_COMMAND, restoreCommand, 0);
    return true;
}

std::optional<bool> Win32Window::prefersDarkTheme() {
    DWORD usesLightTheme = 0;
    DWORD size = sizeof usesLightTheme;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, LR"(Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &usesLightTheme, &size);
    // The value is 1 for light and 0 for dark, so 0 gives true; a missing value gives none.
    return status == ERROR_SUCCESS ? std::optional(usesLightTheme == 0) : std::nullopt;
}

// The callbacks are called unchecked, so all three must be set: an empty std::function throws.
bool Win32Window::runCommand(WORD command) const {
    switch (command) {
    case restoreCommand:
        commands_.restoreFromTray();
        return true;
    case hideCommand:
        commands_.hideToTray();
        return true;
    case exitCommand:
        commands_.exitCompletely();
        return true;
    default:
        return false;
    }
}

void Win32Window::applyTitleBarTheme() const {
    if (const std::optional<bool> prefersDark = prefersDarkTheme()) {
        // The attribute is read as a four-byte BOOL, so a C++ bool would have the wrong size.
        const BOOL dark = *prefersDark;
        DwmSetWindowAttribute(handle_, immersiveDarkMode, &dark, sizeof dark);
    }
}

} // namespace merovia::win32
