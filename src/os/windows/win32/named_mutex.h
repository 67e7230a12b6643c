#pragma once

#include <windows.h>

#include <string>

namespace merovia::win32 {

/// A named mutex whose existence tells that a process runs. Windows removes it when that process dies.
class NamedMutex {
public:
    explicit NamedMutex(const std::wstring& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    /// False also when the mutex could not be made: the process then runs unguarded.
    bool alreadyExisted() const { return alreadyExisted_; }

private:
    HANDLE handle_;
    bool alreadyExisted_;
};

} // namespace merovia::win32
