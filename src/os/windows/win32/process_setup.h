#pragma once

#include <string>
#include <vector>

namespace merovia::win32 {

/// Joins the parent's console; without one, opens a console only for a debugger.
void attachConsole();

void initializeCom();
void uninitializeCom();

void forbidInheriting(void* handle);

/// Asks Windows to keep the system and the display on for this thread, or lets them sleep again.
void keepSystemAwake(bool awake);

/// Empty for a missing text and for one that is not valid UTF-16.
std::string wideToUtf8(const wchar_t* text);

/// The arguments of a command line after the program's name, in UTF-8.
std::vector<std::string> splitArguments(const wchar_t* commandLine);

std::vector<std::string> readLaunchArguments();

} // namespace merovia::win32
