#pragma once

#include "features/finance/presentation/finance_panel.h"

namespace merovia {

/// Opens one pupil's account and payments of the school year. When the dialog closes after a change, it has
/// the rows reloaded.
void openStudentFinance(QWidget* owner, const FinancePeriod& period, const StudentSummary& student,
                        const RowReloader& reloadRows);

} // namespace merovia
