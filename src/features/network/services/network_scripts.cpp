/*
 * Builds the PowerShell texts for reading an adapter, fixing its address, returning it to DHCP,
 * reporting a result and asking for elevation. Nothing is run here; the functions only return
 * strings. A change is meant to be nested: its text goes into the reporting wrapper, the wrapper
 * is saved as a file, and the elevation command starts that file. Addresses must pass the IPv4
 * check before they are quoted, and paths have their quotes doubled.
 */
#include "features/network/services/network_scripts.h"

#include "base/errors.h"

#include <QRegularExpression>

namespace merovia::network_scripts {
namespace {

/// For a single-quoted string, which PowerShell also ends at a typographic quote.
QString escaped(QString text) {
    static const QRegularExpression quote("(['‘’‚‛])");
    // Doubling is how PowerShell writes a quote inside such a string: O'Neil becomes O''Neil.
    return text.replace(quote, R"(\1\1)");
}

QString quotedAddress(const QString& address) {
    if (!isIpv4(address))
        throw StateError("Windows ağ bilgisi geçersiz döndü.");
    return '\'' + address + '\'';
}

} // namespace

QString readConfiguration(const QString& address) {
    // The property names are the keys that WindowsNetworkConfiguration::fromJson reads, so both
    // must change together. Output is switched to UTF-8 so that an adapter name with Turkish
    // letters survives.
    return QString(R"ps($ErrorActionPreference='Stop'
[Console]::OutputEncoding=[Text.UTF8Encoding]::new($false)
$ip=Get-NetIPAddress -AddressFamily IPv4 -IPAddress %1 -ErrorAction Stop | Select-Object -First 1
$cfg=Get-NetIPConfiguration -InterfaceIndex $ip.InterfaceIndex -ErrorAction Stop
$dhcp=(Get-NetIPInterface -InterfaceIndex $ip.InterfaceIndex -AddressFamily IPv4 -ErrorAction Stop).Dhcp -eq 'Enabled'
[pscustomobject]@{
  interface_index=$ip.InterfaceIndex
  interface_alias=$ip.InterfaceAlias
  ip_address=$ip.IPAddress
  prefix_length=$ip.PrefixLength
  gateway=$(if ($cfg.IPv4DefaultGateway) { @($cfg.IPv4DefaultGateway)[0].NextHop } else { '' })
  dns_servers=@($cfg.DNSServer.ServerAddresses | Where-Object { $_ -match '^\d{1,3}(\.\d{1,3}){3}$' })
  dhcp_enabled=$dhcp
} | ConvertTo-Json -Compress)ps")
        .arg(quotedAddress(address));
}

QString makeStatic(const WindowsNetworkConfiguration& configuration) {
    QStringList servers;
    for (const QString& server : configuration.dnsServers)
        servers << quotedAddress(server);
    // An empty gateway is refused here too, as it is no IPv4 address.
    const QString gateway = quotedAddress(configuration.gateway);

    // Old addresses are removed before the new one is added, because Windows refuses an address
    // the adapter already has. Link-local ones are left out of the removal. Without known DNS
    // servers the gateway takes that role; two servers become a list such as 'a','b'.
    return QString(R"ps($ErrorActionPreference='Stop'
$index=%1
$address=%2
$prefix=%3
$gateway=%4
$dns=@(%5)
Set-NetIPInterface -InterfaceIndex $index -AddressFamily IPv4 -Dhcp Disabled -ErrorAction Stop
Get-NetIPAddress -InterfaceIndex $index -AddressFamily IPv4 -ErrorAction SilentlyContinue | Where-Object { $_.IPAddress -notlike '169.254.*' } | Remove-NetIPAddress -Confirm:$false -ErrorAction SilentlyContinue
New-NetIPAddress -InterfaceIndex $index -IPAddress $address -PrefixLength $prefix -DefaultGateway $gateway -AddressFamily IPv4 -ErrorAction Stop | Out-Null
Set-DnsClientServerAddress -InterfaceIndex $index -ServerAddresses $dns -ErrorAction Stop)ps")
        .arg(QString::number(configuration.interfaceIndex), quotedAddress(configuration.ipAddress),
             QString::number(configuration.prefixLength), gateway,
             servers.isEmpty() ? gateway : servers.join(u','));
}

QString restoreDhcp(qint64 interfaceIndex) {
    // Only manually set addresses are removed, and finding none is not an error. Resetting the DNS
    // servers matters as well, since fixed ones would outlast the switch to DHCP.
    return QString(R"ps($ErrorActionPreference='Stop'
$index=%1
Get-NetIPAddress -InterfaceIndex $index -AddressFamily IPv4 -PrefixOrigin Manual -ErrorAction SilentlyContinue | Remove-NetIPAddress -Confirm:$false -ErrorAction SilentlyContinue
Set-NetIPInterface -InterfaceIndex $index -AddressFamily IPv4 -Dhcp Enabled -ErrorAction Stop
Set-DnsClientServerAddress -InterfaceIndex $index -ResetServerAddresses -ErrorAction Stop
ipconfig /renew | Out-Null)ps")
        .arg(interfaceIndex);
}

QString reportingTo(const QString& resultPath, const QString& change) {
    // The Stop preference turns cmdlet errors into exceptions, so they reach the catch block and
    // its message lands in the file. Both values are filled in by one arg call, so a percent sign
    // followed by a digit in the change or the path is not taken for a placeholder.
    return QString(R"ps($ErrorActionPreference='Stop'
try {
%1
 $payload=@{ok=$true} | ConvertTo-Json -Compress
 [IO.File]::WriteAllText('%2',$payload,[Text.UTF8Encoding]::new($false))
 exit 0
} catch {
 $payload=@{ok=$false;error=$_.Exception.Message} | ConvertTo-Json -Compress
 [IO.File]::WriteAllText('%2',$payload,[Text.UTF8Encoding]::new($false))
 exit 1
}
)ps")
        .arg(change, escaped(resultPath));
}

QString elevate(const QString& scriptPath) {
    // The inner double quotes keep a path with spaces as one argument. Waiting and passing the
    // process through are what make its exit code available.
    return QString(
               R"ps($p=Start-Process -FilePath 'powershell.exe' -Verb RunAs -Wait -PassThru -ArgumentList @('-NoProfile','-ExecutionPolicy','Bypass','-File','"%1"'); exit $p.ExitCode)ps")
        .arg(escaped(scriptPath));
}

} // namespace merovia::network_scripts
