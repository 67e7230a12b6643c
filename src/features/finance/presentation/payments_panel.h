#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "ui/choice_fields.h"

namespace merovia {

/// The page of the year's payments and transfer proofs.
class PaymentsPanel : public FinancePanel {
public:
    explicit PaymentsPanel(const RowReloader& reloadRows);

private:
    void present() override;
    void showList(const QString& key);
    void askForProof();
    void submitProof(const NewPaymentProof& proof);
    void selectBankStatement();
    void showBankStatement(const QString& name, qint64 size);

    RowReloader reloadRows_;
    FinancePanel* payments_;
    FinancePanel* proofs_;
    ui::ChoiceBar* choice_;
    ui::Button* addProofButton_;
    ui::Slot* bankStatement_ = new ui::Slot;
};

} // namespace merovia
