#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "features/finance/services/finance_reports.h"
#include "ui/card_list.h"

namespace merovia {

/// The lists of the school year that can be saved as CSV files.
class ReportsPanel : public FinancePanel {
public:
    ReportsPanel();

private:
    void present() override;
    void exportReport(const FinanceReport& report);

    ui::CardList* list_ = new ui::CardList;
};

} // namespace merovia
