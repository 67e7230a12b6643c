#pragma once

#include <QtGlobal>

namespace merovia::os {

/// Keeps the programs that this process starts from inheriting a socket, and with it holding its port.
void keepFromChildProcesses(qintptr socket);

} // namespace merovia::os
