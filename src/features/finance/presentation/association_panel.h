#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "ui/card_list.h"

namespace merovia {

/// The ledger of the parent-teacher association, which a public school keeps in place of fee accounts.
class AssociationPanel : public FinancePanel {
public:
    explicit AssociationPanel(RowReloader reloadRows);

private:
    void present() override;
    void askForEntry();
    void addEntry(const AssociationEntry& entry);

    RowReloader reloadRows_;
    ui::Button* addButton_;
    ui::Slot* totals_ = new ui::Slot;
    ui::CardList* list_ = new ui::CardList("menu_book", "Bu döneme ait birlik kaydı bulunamadı.");
};

} // namespace merovia
