#pragma once

#include "features/finance/domain/finance_period.h"

namespace merovia {

/// Reminds a guardian of what is left to pay.
QString reminderMessage(const FinancePeriod& period, const StudentSummary& account);

/// Tells a guardian where to transfer it.
QString ibanMessage(const FinancePeriod& period, const StudentSummary& account, const BankDetails& bank);

} // namespace merovia
