#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "ui/card_list.h"

namespace merovia {

/// The year's transfer proofs, and their review.
class ProofList : public FinancePanel {
public:
    explicit ProofList(RowReloader reloadRows);

private:
    void present() override;
    ui::CardRow rowOf(const PaymentProof& proof);
    void showDetails(const PaymentProof& proof);
    void saveDocument(Id proofId);
    void review(Id proofId, ProofDecision decision);
    void setReviewing(bool isReviewing);

    RowReloader reloadRows_;
    bool isReviewing_ = false;
    ui::CardList* list_ = new ui::CardList("description", "Bu döneme ait dekont kaydı bulunamadı.");
};

} // namespace merovia
