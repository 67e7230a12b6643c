#pragma once

#include "features/network/domain/windows_network_configuration.h"

/// The PowerShell texts that read and change an adapter. A value that is no IPv4 address never enters one: it
/// is refused with StateError.
namespace merovia::network_scripts {

/// Prints the configuration of the adapter with that address as JSON.
QString readConfiguration(const QString& address);

QString makeStatic(const WindowsNetworkConfiguration& configuration);
QString restoreDhcp(qint64 interfaceIndex);

/// Wraps a change so that its outcome is written to a file, the only way back from an elevated process.
QString reportingTo(const QString& resultPath, const QString& change);

/// Asks for the administrator's consent, runs a script file and ends with its exit code.
QString elevate(const QString& scriptPath);

} // namespace merovia::network_scripts
