#pragma once

#include "base/json.h"
#include "base/timestamp.h"

namespace merovia {

/// The descriptor of a restore that waits for the next start.
struct PendingDatabaseRestore {
    QString sourceName;
    QString stagedPath;
    QString sha256;
    Timestamp scheduledAt;

    /// Throws FormatError for anything but a complete descriptor.
    static PendingDatabaseRestore fromJson(const Json& json);

    Json toJson() const;
};

} // namespace merovia
