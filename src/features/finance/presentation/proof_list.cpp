#include "features/finance/presentation/proof_list.h"

#include "features/finance/data/finance_repository.h"
#include "features/finance/presentation/file_export.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

ProofList::ProofList(RowReloader reloadRows) : reloadRows_(std::move(reloadRows)) {
    setLayout(column({list_}));
}

void ProofList::present() {
    list_->setRecords(period()->proofs, [this](const PaymentProof& proof) { return rowOf(proof); });
}

CardRow ProofList::rowOf(const PaymentProof& proof) {
    CardRow row = {
        .icon = "pending_actions",
        .color = theme::warning,
        .title = proof.studentName + " • " + groupedMoney(proof.amountCents),
        .lines = {proof.paymentDate + " • " + proof.bankReference + " • " + proof.statusLabel()},
        .actions = {{.label = "Dekont ayrıntısı",
                     .icon = "visibility",
                     .onPress = [this, proof] { showDetails(proof); },
                     .isEnabled = !isReviewing_}},
    };
    if (!proof.isPending()) {
        const bool isApproved = proof.status == PaymentProof::approved;
        row.icon = isApproved ? "task_alt" : "block";
        row.color = isApproved ? theme::success : theme::danger;
    }
    return row;
}

void ProofList::showDetails(const PaymentProof& proof) {
    auto* dialog = new Dialog(this, "Dekont ayrıntısı", 560);
    auto* lines = column({text(proof.fileName, TextStyle::Strong), text(proof.studentName),
                          text(groupedMoney(proof.amountCents) + " · " + proof.paymentDate),
                          new SelectableText("Banka referansı " + proof.bankReference)},
                         theme::smallGap);
    dialog->setContent({row({aligned(iconBadge("picture_as_pdf"), Qt::AlignTop), grow(lines)})});
    Button* close = dialog->addCancelButton("Kapat");
    dialog->addButton(outlinedButton("PDF kaydet", "download", [this, id = proof.id] { saveDocument(id); }));
    if (proof.isPending()) {
        const auto decide = [this, dialog, id = proof.id](ProofDecision decision) {
            return [=, this] {
                dialog->finish();
                review(id, decision);
            };
        };
        dialog->addButton(
            outlinedButton("Reddet", {}, decide(ProofDecision::Reject))->colored(theme::danger));
        dialog->addButton(filledButton("Tahsilat olarak onayla", "check", decide(ProofDecision::Approve)));
    }
    dialog->open();
    close->setFocus();
}

void ProofList::saveDocument(Id proofId) {
    offerFile(this,
              {
                  .choice = {"PDF kaydet", "PDF (*.pdf)", QString("dekont-%1.pdf").arg(proofId)},
                  .makeContent = [proofId] { return FinanceRepository().getPaymentProofDocument(proofId); },
                  .failurePrefix = "Dekont PDF olarak kaydedilemedi: ",
              });
}

void ProofList::review(Id proofId, ProofDecision decision) {
    const auto fail = [this](const Failure& failure) {
        setReviewing(false);
        showFailure(this, "Dekont değerlendirilemedi: " + failure.message());
    };
    const auto finish = [this, decision] {
        setReviewing(false);
        showSuccess(this,
                    decision == ProofDecision::Approve ? "Dekont tahsilata işlendi." : "Dekont reddedildi.");
    };
    setReviewing(true);
    Task(this).onFailure(fail).run(
        [proofId, decision] { FinanceRepository().reviewPaymentProof(proofId, decision); },
        [this, finish] { reloadRows_(finish); });
}

void ProofList::setReviewing(bool isReviewing) {
    isReviewing_ = isReviewing;
    present();
}

} // namespace merovia
