#pragma once

#include "features/finance/domain/installment_plan.h"

class QLayout;

namespace merovia {

/// A numbered line per instalment with its due date, its amount and how it stands.
QLayout* plannedInstallmentRows(const std::vector<InstallmentState>& states);

/// A line per instalment with its due date, how it stands and what is left of it.
QLayout* remainingInstallmentRows(const std::vector<InstallmentState>& states);

} // namespace merovia
