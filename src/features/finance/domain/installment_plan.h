#pragma once

#include "base/json.h"
#include "base/money.h"
#include "base/timestamp.h"

#include <vector>

namespace merovia {

inline constexpr int maximumInstallmentCount = 60;

/// One instalment of a fee.
struct InstallmentItem {
    Timestamp dueDate; ///< local
    Cents amountCents = 0;

    Json toJson() const;
    bool operator==(const InstallmentItem&) const = default;
};

using InstallmentPlan = std::vector<InstallmentItem>;

/// An instalment as it stands on a given day.
struct InstallmentState {
    InstallmentItem item;
    Cents paidCents = 0;
    QDate today;

    Cents remainingCents() const { return item.amountCents - paidCents; }
    bool isPaid() const { return remainingCents() == 0; }
    bool isPartial() const { return paidCents > 0 && !isPaid(); }

    /// An instalment that is due today is not overdue yet.
    bool isOverdue() const { return !isPaid() && item.dueDate < Timestamp(today); }
    qint64 overdueDays() const;
    QString label() const;
};

/// Monthly instalments that add up to the total exactly: the first ones carry the odd kuruş.
InstallmentPlan createInstallmentPlan(int count, QDate firstDueDate, Cents totalCents);

QString encodeInstallmentPlan(const InstallmentPlan& plan);

/// Earliest first. A text that cannot be read in full is a plan without instalments.
InstallmentPlan decodeInstallmentPlan(const OptionalText& text);

/// Earliest first; none for a text that cannot be read in full or holds more instalments than a plan can.
std::optional<InstallmentPlan> tryDecodeInstallmentPlan(const QString& text);

/// Spreads what has been paid over the instalments, filling the earliest first.
std::vector<InstallmentState> calculateInstallmentStates(const InstallmentPlan& plan, Cents paidCents,
                                                         QDate today);

qint64 maximumOverdueDays(const std::vector<InstallmentState>& states);

} // namespace merovia
