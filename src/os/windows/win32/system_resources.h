#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace merovia::win32 {

/// The working set of this process; 0 when Windows does not tell.
std::int64_t workingSetBytes();

/// The largest working set that this process has had; 0 when Windows does not tell.
std::int64_t peakWorkingSetBytes();

void flushFolder(const std::wstring& path);

/// A file that one process at a time holds open, and that Windows deletes when the holder closes it or dies.
class ExclusiveFile {
public:
    ExclusiveFile(const std::wstring& path, std::string_view content);
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    bool isHeld() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

} // namespace merovia::win32
