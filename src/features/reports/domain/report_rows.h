#pragma once

#include "base/money.h"
#include "base/text.h"

namespace merovia {

/// A pupil as the lists name them. It holds whether there is a card, never the card's number.
struct ReportStudentRow {
    OptionalText schoolNo;
    QString firstName;
    QString lastName;
    OptionalText level;
    OptionalText branch;
    bool hasCard = false;
    bool isActive = true;

    QString activeLabel() const { return isActive ? "Aktif" : "Pasif"; }
};

/// Today's figures.
struct DailySummary {
    qint64 callCount = 0;
    qint64 deliveryCount = 0;
    std::optional<Cents> paymentCents; ///< only for a user who may see money
};

} // namespace merovia
