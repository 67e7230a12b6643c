/*
 * Holds the per-process and per-thread settings made at start-up, and reads the command line as
 * UTF-8. The arguments go from Windows' wide command line through splitArguments, which converts
 * each one with wideToUtf8.
 */
#include "os/windows/win32/process_setup.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

namespace merovia::win32 {
namespace {

constexpr size_t longestArgument = 32767;

void connectConsole() {
    // This fails when the process already has a console; the streams then stay as they are.
    if (!AllocConsole())
        return;
    FILE* reopened = nullptr;
    freopen_s(&reopened, "CONOUT$", "w", stdout);
    freopen_s(&reopened, "CONOUT$", "w", stderr);
    std::ios::sync_with_stdio();
}

} // namespace

void attachConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        connectConsole();
}

void initializeCom() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void uninitializeCom() {
    CoUninitialize();
}

void forbidInheriting(void* handle) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
}

void keepSystemAwake(bool awake) {
    // ES_CONTINUOUS makes the request last until the next such call. Sent alone, it clears the
    // earlier request.
    SetThreadExecutionState(ES_CONTINUOUS | (awake ? ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED : 0));
}

std::string wideToUtf8(const wchar_t* text) {
    const int length = text ? static_cast<int>(wcsnlen(text, longestArgument)) : 0;
    // The first call only measures. "Açık" has 4 UTF-16 units but needs 6 bytes, as ç and ı take
    // two each. Invalid text measures 0, which gives the empty string.
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::vector<std::string> splitArguments(const wchar_t* commandLine) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(commandLine, &count);
    std::vector<std::string> arguments;
    // Index 0 is the program's name. A failed split leaves `wide` null, so the list stays empty.
    for (int index = 1; wide && index < count; ++index)
        arguments.push_back(wideToUtf8(wide[index]));
    // One call frees the array together with its strings.
    LocalFree(wide);
    return arguments;
}

std::vector<std::string> readLaunchArguments() {
    return splitArguments(GetCommandLineW());
}

} // namespace merovia::win32
