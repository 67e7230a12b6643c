#pragma once

#include <QByteArray>
#include <QString>

namespace merovia {

/// A request as it has arrived whole.
struct ServerRequest {
    QString method;
    QString path;
    QString query; ///< still encoded, without its question mark
    QString authorization;
    QByteArray body;
    QString clientAddress;
};

} // namespace merovia
