#pragma once

#include <QString>

namespace merovia {

/// Whether a dotted IPv4 address lies in one of the private ranges of RFC 1918.
bool isPrivateAddress(const QString& address);

/// The address with that last part in the same /24 network.
QString neighbourOf(const QString& address, int lastPart);

} // namespace merovia
