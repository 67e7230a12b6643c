#pragma once

#include "features/finance/domain/finance_period.h"

#include <memory>

namespace merovia {

/// Never changed once it is loaded, so panels, rows and workers can share it.
using SharedPeriod = std::shared_ptr<const FinancePeriod>;

/// Reads the module's settings and the rows of their school year.
SharedPeriod loadFinancePeriod();

/// Reads the rows anew under the same settings.
SharedPeriod reloadFinanceRows(const FinancePeriod& loaded);

} // namespace merovia
