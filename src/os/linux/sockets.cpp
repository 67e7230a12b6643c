#include "os/sockets.h"

#include <fcntl.h>

namespace merovia::os {

void keepFromChildProcesses(qintptr socket) {
    ::fcntl(static_cast<int>(socket), F_SETFD, FD_CLOEXEC);
}

} // namespace merovia::os
