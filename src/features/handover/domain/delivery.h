#pragma once

#include "data/database/sql_value.h"

namespace merovia {

class Row;

/// A person who has been registered to take a pupil home.
struct Guardian {
    Id id = 0;
    Id studentId = 0;
    QString fullName;
    QString phone;
    QString relationship;
    bool isAuthorized = true;

    static Guardian fromRow(const Row& row);
};

/// Such a person as typed into the form.
struct GuardianDraft {
    QString fullName;
    QString phone;
    QString relationship;
};

/// A pupil who was handed over.
struct Delivery {
    QString studentName;
    QString recipientName; ///< as it was at that moment
    QString deliveredAt;   ///< the stored text

    static Delivery fromRow(const Row& row);
};

} // namespace merovia
