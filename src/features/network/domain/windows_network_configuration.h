#pragma once

#include "base/json.h"

#include <QStringList>

namespace merovia {

/// Four decimal numbers up to 255 with dots between them, and nothing else.
bool isIpv4(const QString& text);

/// How Windows has set up the adapter that carries this PC's address in the school's network.
struct WindowsNetworkConfiguration {
    qint64 interfaceIndex = 0;
    QString interfaceAlias;
    QString ipAddress;
    qint64 prefixLength = 24;
    QString gateway; ///< empty when there is none
    QStringList dnsServers;
    bool dhcpEnabled = false;

    /// Throws StateError for anything but an object that names its interface.
    static WindowsNetworkConfiguration fromJson(const Json& json);
};

} // namespace merovia
