#pragma once

#include <QUrl>

namespace merovia {

/// Whether plain HTTP, and with it a password in the clear, may go to this host.
bool isTrustedLocalHost(const QString& host);

/// The address of a route, which may have a query, on the server as a person typed it. Throws FormatError
/// for what is no address, and for plain HTTP beyond the school's network.
QUrl serverUri(const QString& server, const QString& route);

} // namespace merovia
