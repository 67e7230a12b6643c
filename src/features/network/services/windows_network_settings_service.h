#pragma once

#include "features/network/domain/windows_network_configuration.h"

namespace merovia {

/// Fixes this PC's address or hands it back to DHCP, through PowerShell. Every operation waits for a process,
/// and a change also for the administrator's consent. Failures are StateErrors.
class WindowsNetworkSettingsService {
public:
    static WindowsNetworkConfiguration current();
    static void makeCurrentAddressStatic(const WindowsNetworkConfiguration& configuration);
    static void restoreDhcp(qint64 interfaceIndex);
};

} // namespace merovia
