/*
 * Checks IPv4 texts and turns the JSON printed by the PowerShell query into a configuration,
 * refusing it only when the interface index is missing.
 */
#include "features/network/domain/windows_network_configuration.h"

#include "base/errors.h"

namespace merovia {

bool isIpv4(const QString& text) {
    const auto isByte = [](const QString& number) { return number.toInt() <= 255; };
    return matchesWhole(text, R"([0-9]{1,3}(\.[0-9]{1,3}){3})") &&
           std::ranges::all_of(text.split(u'.'), isByte);
}

WindowsNetworkConfiguration WindowsNetworkConfiguration::fromJson(const Json& json) {
    const std::optional<qint64> interfaceIndex = integerOf(member(json, "interface_index"));
    if (!interfaceIndex)
        throw StateError("Windows ağ bilgisi geçersiz döndü.");

    WindowsNetworkConfiguration configuration = {
        .interfaceIndex = *interfaceIndex,
        .interfaceAlias = textOf(member(json, "interface_alias")),
        .ipAddress = textOf(member(json, "ip_address")),
        .prefixLength = integerOf(member(json, "prefix_length")).value_or(24),
        .gateway = textOf(member(json, "gateway")),
        .dhcpEnabled = member(json, "dhcp_enabled") == true,
    };
    // Entries that are not IPv4 are dropped here, because building the static script throws on
    // them.
    for (const Json& server : member(json, "dns_servers")) {
        if (isIpv4(textOf(server)))
            configuration.dnsServers << textOf(server);
    }
    return configuration;
}

} // namespace merovia
