/*
 * Builds request addresses from what a person typed, and refuses plain HTTP to hosts beyond the
 * local network.
 */
#include "features/remote/domain/server_address.h"

#include "base/errors.h"
#include "features/discovery/domain/private_address.h"

#include <QHostAddress>

namespace merovia {

bool isTrustedLocalHost(const QString& host) {
    const QHostAddress address(host);
    return host.toLower() == "localhost" || address.isLoopback() || address.isLinkLocal() ||
           isPrivateAddress(host);
}

QUrl serverUri(const QString& server, const QString& route) {
    QString text = server.trimmed();
    // The scheme must be added before parsing: QUrl would take "localhost:8080" for a scheme named
    // localhost.
    if (!text.startsWith("http://") && !text.startsWith("https://"))
        text.prepend("http://");
    QUrl uri(text, QUrl::StrictMode);
    if (!uri.isValid() || uri.host().isEmpty())
        throw FormatError("Sunucu adresi geçersiz.");
    if (uri.scheme() != "https" && !isTrustedLocalHost(uri.host()))
        throw FormatError("Okul ağı dışındaki adresler için HTTPS bağlantısı gereklidir.");
    // A route with a leading slash replaces any path that was typed after the host.
    return uri.resolved(QUrl(route));
}

} // namespace merovia
