/*
 * Clears the inherit flag of a socket's handle, so programs started later do not receive it.
 */
#include "os/sockets.h"

#include "os/windows/win32/process_setup.h"

namespace merovia::os {

void keepFromChildProcesses(qintptr socket) {
    win32::forbidInheriting(reinterpret_cast<void*>(socket));
}

} // namespace merovia::os
