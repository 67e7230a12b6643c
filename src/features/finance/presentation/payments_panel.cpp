#include "features/finance/presentation/payments_panel.h"

#include "features/finance/data/finance_repository.h"
#include "features/finance/presentation/payment_list.h"
#include "features/finance/presentation/payment_proof_dialog.h"
#include "features/finance/presentation/proof_list.h"
#include "ui/file_dialogs.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

constexpr const char* paymentsKey = "payments";
constexpr const char* proofsKey = "proofs";
constexpr const char* selectStatementLabel = "Banka hareketi dosyası seç";

QString formatFileSize(qint64 bytes) {
    constexpr double kilobyte = 1024;
    constexpr double megabyte = kilobyte * kilobyte;
    const auto size = static_cast<double>(bytes);
    if (size >= megabyte)
        return QString::number(size / megabyte, 'f', 1) + " MB";
    return size < kilobyte ? QString::number(bytes) + " B" : QString::number(size / kilobyte, 'f', 1) + " KB";
}

} // namespace

PaymentsPanel::PaymentsPanel(const RowReloader& reloadRows)
    : reloadRows_(reloadRows), payments_(new PaymentList(reloadRows)), proofs_(new ProofList(reloadRows)) {
    choice_ = new ChoiceBar({{paymentsKey, "Tahsilatlar"}, {proofsKey, {}}}, paymentsKey,
                            [this](const QString& key) { showList(key); });
    addProofButton_ = tonalButton("Dekont ekle", "note_add", [this] { askForProof(); });
    setLayout(column({
        divider(),
        row({grow(choice_), addProofButton_,
             outlinedButton(selectStatementLabel, "upload_file", [this] { selectBankStatement(); })},
            theme::smallGap),
        bankStatement_,
        grow(payments_),
        grow(proofs_),
    }));
    bankStatement_->hide();
    showList(paymentsKey);
}

void PaymentsPanel::present() {
    choice_->setLabel(proofsKey, QString("Dekontlar (%1 bekliyor)").arg(period()->pendingProofCount()));
    addProofButton_->setEnabled(!period()->accounts.empty());
    payments_->setPeriod(period());
    proofs_->setPeriod(period());
}

void PaymentsPanel::showList(const QString& key) {
    choice_->setValue(key);
    payments_->setVisible(key == paymentsKey);
    proofs_->setVisible(key == proofsKey);
}

void PaymentsPanel::askForProof() {
    const auto submit = [this](const NewPaymentProof& proof) { submitProof(proof); };
    (new PaymentProofDialog(this, period()->accounts, submit))->open();
}

void PaymentsPanel::submitProof(const NewPaymentProof& proof) {
    Task(this)
        .busy(addProofButton_)
        .failurePrefix("Dekont kaydedilemedi: ")
        .run([proof, year = period()->schoolYear()] { FinanceRepository().submitPaymentProof(year, proof); },
             [this] {
                 showList(proofsKey);
                 reloadRows_([this] { showSuccess(this, "Dekont onaya alındı."); });
             });
}

void PaymentsPanel::selectBankStatement() {
    const FileChoice choice = {selectStatementLabel, "Banka hareketleri (*.xlsx *.xls *.csv *.pdf)"};
    chooseFileToOpen(this, choice, [this](const QString& path) {
        Task(this)
            .failurePrefix("Banka dosyası seçilemedi: ")
            .run([path] { return QFileInfo(path).size(); },
                 [this, path](qint64 size) { showBankStatement(QFileInfo(path).fileName(), size); });
    });
}

void PaymentsPanel::showBankStatement(const QString& name, qint64 size) {
    bankStatement_->setContent(row(
        {
            new Chip({name + " (" + formatFileSize(size) + ')', theme::teal, "attach_file"}),
            iconButton("Seçimi kaldır", "close", [this] { bankStatement_->hide(); }),
            grow(text("Dosya seçildi; henüz hiçbir ödeme işlenmedi.", TextStyle::Muted)),
        },
        theme::smallGap));
    bankStatement_->show();
    showNotice(this, "Banka dosyası seçildi. Ödemeler onay verilmeden aidata işlenmeyecek.");
}

} // namespace merovia
