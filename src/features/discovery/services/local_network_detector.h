#pragma once

#include "base/text.h"

#include <vector>

namespace merovia {

/// One IPv4 address of a network adapter.
struct AdapterAddress {
    QString adapter;
    QString address;
};

using AdapterAddresses = std::vector<AdapterAddress>;

/// Tells which of this PC's addresses belong to the school's network.
class LocalNetworkDetector {
public:
    /// The IPv4 addresses of the adapters that are switched on, in the system's order.
    static AdapterAddresses currentAddresses();

    /// The address that the server listens on: the best private one of a physical adapter.
    static OptionalText ipv4Address(const AdapterAddresses& addresses = currentAddresses());

    /// The addresses in whose networks a client looks for the server, the likeliest first.
    static QStringList scannableAddresses(const AdapterAddresses& addresses = currentAddresses());
};

} // namespace merovia
