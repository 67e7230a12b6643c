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
    void showRows();
    ui::CardRow rowOf(const AccountStanding& account, size_t position);

    RowReloader reloadRows_;
    ui::ChoiceField* statusFilter_;
    ui::ChoiceField* classFilter_;
    ui::Chip* count_ = new ui::Chip({});
    ui::CardList* list_ = new ui::CardList("person_search", "Bu seçime uyan öğrenci yok.");
};

} // namespace merovia
