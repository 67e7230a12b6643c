#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "ui/card_list.h"

namespace merovia {

/// The year's payments, each leading to its pupil's account.
class PaymentList : public FinancePanel {
public:
    explicit PaymentList(RowReloader reloadRows);

private:
    void present() override;
    void openStudent(Id studentId);

    RowReloader reloadRows_;
    ui::CardList* list_ = new ui::CardList("receipt_long", "Bu döneme ait tahsilat kaydı bulunamadı.");
};

} // namespace merovia
