/*
 * Reads the process's memory counters, flushes folders and holds a file open as a lock. The lock
 * rests on the sharing mode of its handle: while one holder has the file open, a second opening
 * for writing fails.
 */
#include "os/windows/win32/system_resources.h"

#include <psapi.h>

namespace merovia::win32 {

std::int64_t workingSetBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    const bool isKnown = K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return isKnown ? static_cast<std::int64_t>(counters.WorkingSetSize) : 0;
}

std::int64_t peakWorkingSetBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    const bool isKnown = K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return isKnown ? static_cast<std::int64_t>(counters.PeakWorkingSetSize) : 0;
}

void flushFolder(const std::wstring& path) {
    // Windows opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, and FlushFileBuffers needs
    // write access.
    const HANDLE folder =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Flushing is an extra here: a folder that cannot be opened is passed over silently.
    if (folder == INVALID_HANDLE_VALUE)
        return;
    FlushFileBuffers(folder);
    CloseHandle(folder);
}

// Others may open the file to read the note, if they share writing and deleting in turn.
// CREATE_ALWAYS empties a file left from before.
ExclusiveFile::ExclusiveFile(const std::wstring& path, std::string_view content)
    : handle_(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_FLAG_DELETE_ON_CLOSE, nullptr)) {
    DWORD written = 0;
    // The lock does not depend on the note: if writing fails, the file is still held.
    if (isHeld())
        WriteFile(handle_, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
}

ExclusiveFile::~ExclusiveFile() {
    if (isHeld())
        CloseHandle(handle_);
}

} // namespace merovia::win32
