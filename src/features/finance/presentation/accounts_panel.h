#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "ui/card_list.h"
#include "ui/choice_fields.h"

namespace merovia {

/// Every active pupil's account, filtered by standing and class.
class AccountsPanel : public FinancePanel {
public:
    explicit AccountsPanel(RowReloader reloadRows);

    void resetFilters();

private:
    void present() override;
    void applyFilters();
    void showCount();
    ui::CardRow rowOf(const AccountStanding& account);

    RowReloader reloadRows_;
    SharedPeriod listed_; ///< the period whose accounts the list holds
    ui::ChoiceField* statusFilter_;
    ui::ChoiceField* classFilter_;
    ui::Chip* count_ = new ui::Chip({});
    ui::CardList* list_ = new ui::CardList("person_search", "Bu seçime uyan öğrenci yok.");
};

} // namespace merovia
