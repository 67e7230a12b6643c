#pragma once

#include "features/finance/domain/fee_records.h"
#include "ui/buttons.h"
#include "ui/text_fields.h"

namespace merovia {

/// A pupil's fee, reductions and instalment plan, as they are being edited.
class AccountForm : public QWidget {
public:
    /// `onSave` is called once every amount can be read.
    AccountForm(Callback onFeesEdited, Callback onSave);

    /// Replaces whatever was typed.
    void setAccount(const FinanceAccount& account, Cents paidCents);
    FinanceAccount account() const;

    /// None while an amount cannot be read.
    std::optional<FeeAmounts> fees() const;

    ui::Button* saveButton() const { return saveButton_; }

private:
    void askForPlan();
    void createPlan(int count, QDate firstDueDate);
    void showPlan();

    FinanceAccount account_;
    Cents paidCents_ = 0;
    ui::TextField* annualFee_;
    ui::TextField* discount_;
    ui::TextField* siblingDiscount_;
    ui::TextField* scholarship_;
    ui::TextField* installmentCount_;
    ui::Slot* installments_ = new ui::Slot;
    ui::TextField* note_;
    ui::Button* saveButton_;
};

} // namespace merovia
