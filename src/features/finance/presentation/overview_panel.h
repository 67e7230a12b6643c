#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "ui/layout.h"

namespace merovia {

/// The school year in figures.
class OverviewPanel : public FinancePanel {
public:
    OverviewPanel();

private:
    void present() override;

    ui::Slot* content_ = new ui::Slot;
};

/// The three totals of the association's ledger.
QLayout* associationSummary(const FinancePeriod& period);

} // namespace merovia
