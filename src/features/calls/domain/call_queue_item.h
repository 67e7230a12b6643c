#pragma once

#include "base/timestamp.h"
#include "data/database/sql_value.h"

namespace merovia {

class Row;

/// A call together with its pupil, as lists show it.
struct CallQueueItem {
    Id id = 0;
    Id studentId = 0;
    QString studentFullName;
    QString schoolNo;
    QString className;
    QString branchName;
    QString targetUnit;
    QString status;
    Timestamp createdAt;
    std::optional<Timestamp> acknowledgedAt;
    std::optional<Timestamp> completedAt;

    static CallQueueItem fromRow(const Row& row);

    /// "5 / A"
    QString classLabel() const;
};

} // namespace merovia
