#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace merovia {

/// A request as it has arrived whole.
struct ServerRequest {
    QString method;
    QString path;
    QString query; ///< still encoded, without its question mark
    QString authorization;
    std::optional<QString> idempotencyKey; ///< the Idempotency-Key header, when the client sent one
    QByteArray body;
    QString clientAddress;
};

} // namespace merovia
