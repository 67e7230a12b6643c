#pragma once

#include "base/text.h"

namespace merovia {

/// Finds the server where broadcasts are filtered, by asking every neighbour for its health.
class LocalServerHealthScanner {
public:
    static constexpr int batchSize = 64;

    /// "host:8787" of the first server in this PC's own /24 networks.
    static OptionalText scan();

    /// The same for the networks of these addresses. Their order decides, not who answers first.
    static OptionalText scanAddresses(const QStringList& addresses);

    static QStringList candidateHosts(const QStringList& addresses);
};

} // namespace merovia
