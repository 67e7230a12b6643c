/*
 * Holds a named mutex for the object's lifetime and remembers whether another holder made it
 * first.
 */
#include "os/windows/win32/named_mutex.h"

namespace merovia::win32 {

// handle_ is declared first, so GetLastError runs straight after CreateMutexW.
NamedMutex::NamedMutex(const std::wstring& name)
    : handle_(CreateMutexW(nullptr, TRUE, name.c_str())),
      alreadyExisted_(handle_ && GetLastError() == ERROR_ALREADY_EXISTS) {}

NamedMutex::~NamedMutex() {
    if (!handle_)
        return;
    // Only the maker owns the mutex and may release it.
    if (!alreadyExisted_)
        ReleaseMutex(handle_);
    CloseHandle(handle_);
}

} // namespace merovia::win32
