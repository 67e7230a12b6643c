/*
 * Shows the association's totals and ledger entries for the current period, and adds new ones. An
 * entry goes from the dialog to addEntry(), which stores it and then asks for a reload. The list
 * itself is not touched there: the new row appears when the reload brings a new period to
 * present().
 */
#include "features/finance/presentation/association_panel.h"

#include "features/finance/data/finance_repository.h"
#include "features/finance/presentation/association_entry_dialog.h"
#include "features/finance/presentation/overview_panel.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

CardRow rowOf(const AssociationEntry& entry) {
    CardRow row = {.title = entry.description, .lines = {entry.entryDate + " • " + entry.typeLabel()}};
    // Goods have no sum to show, so the card is returned before the trailing amount is set.
    if (entry.isInKind()) {
        row.icon = "inventory_2";
        row.color = theme::violet;
        return row;
    }
    const bool isExpense = entry.entryType == AssociationEntry::expense;
    row.icon = isExpense ? "shopping_cart" : "volunteer_activism";
    row.color = isExpense ? theme::danger : theme::success;
    row.trailing = groupedMoney(entry.amountCents);
    return row;
}

} // namespace

AssociationPanel::AssociationPanel(RowReloader reloadRows)
    : reloadRows_(std::move(reloadRows)),
      addButton_(tonalButton("Birlik kaydı ekle", "add", [this] { askForEntry(); })) {
    setLayout(column({row({addButton_, stretch()}), totals_, grow(list_)}));
}

void AssociationPanel::present() {
    totals_->setContent(associationSummary(*period()));
    list_->setRecords(period()->associationEntries, rowOf);
}

void AssociationPanel::askForEntry() {
    (new AssociationEntryDialog(this, [this](const AssociationEntry& entry) { addEntry(entry); }))->open();
}

void AssociationPanel::addEntry(const AssociationEntry& entry) {
    // The year is copied when the task is set up, so a later change of period cannot move the
    // entry to another year.
    Task(this)
        .busy(addButton_)
        .failurePrefix("Birlik kaydı eklenemedi: ")
        .run([entry, year = period()->schoolYear()] { FinanceRepository().addAssociationEntry(year, entry); },
             [this] { reloadRows_({}); });
}

} // namespace merovia
