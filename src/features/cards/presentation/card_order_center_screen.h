#pragma once

#include "features/cards/domain/card_order.h"
#include "features/cards/presentation/vendor_actions.h"
#include "ui/card_list.h"
#include "ui/choice_fields.h"
#include "ui/load_view.h"
#include "ui/page.h"
#include "ui/text_fields.h"

namespace merovia {

/// The school's desk for card orders: their figures, their list, and the way to edit and send each.
class CardOrderCenterScreen : public ui::Page {
public:
    CardOrderCenterScreen();

private:
    CardOrderFilter enteredFilter() const;
    void load();
    void applyFilter();
    void fetchOrders();
    ui::CardRow rowOf(const CardOrder& order);
    void openOrder(Id orderId);
    void orderReplacement();
    void chooseReplacement(const std::vector<CardHolder>& students);
    void exportCsv();

    /// All of them, whatever the filter, so that a new filter shows before the database has answered.
    std::vector<CardOrder> orders_;
    CardOrderFilter filter_;
    VendorActions vendor_;
    ui::Slot* summary_;
    ui::TextField* search_;
    ui::ChoiceField* status_;
    ui::CardList* list_;
    ui::LoadView* loadView_;
    ui::Button* exportButton_;
    ui::Button* replacementButton_;
};

} // namespace merovia
