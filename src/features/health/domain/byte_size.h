#pragma once

#include <QString>

namespace merovia {

/// "1023 B", "1.0 KB", "5.0 MB" or "1.00 GB".
QString formatBytes(qint64 bytes);

/// The same, but never in a unit below the megabyte: "0.2 MB".
QString formatMegabytes(qint64 bytes);

} // namespace merovia
