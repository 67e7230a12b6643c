#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "ui/card_list.h"
#include "ui/load_view.h"

namespace merovia {

/// The year's payments, each leading to its pupil's account.
class PaymentList : public FinancePanel {
public:
    explicit PaymentList(RowReloader reloadRows);

private:
    void present() override;
    ui::CardRow rowOf(const PeriodPayment& record);
    void openStudent(Id studentId);

    RowReloader reloadRows_;
    ui::CardList* list_ = new ui::CardList("receipt_long", "Bu döneme ait tahsilat kaydı bulunamadı.");
    ui::LoadView* loadView_ = new ui::LoadView(list_, "Ödeme kayıtları yenilenemedi: ");
};

} // namespace merovia
