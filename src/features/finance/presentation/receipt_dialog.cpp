#include "features/finance/presentation/receipt_dialog.h"

#include "base/files.h"
#include "ui/kit.h"

#include <QPrintDialog>
#include <QPrinter>

namespace merovia {
namespace {

using namespace ui;

/// Stays open after saving and after printing, so that both can be done.
class ReceiptDialog : public Dialog {
public:
    ReceiptDialog(QWidget* owner, const Receipt& receipt)
        : Dialog(owner, "Aidat makbuzu hazır"), receipt_(receipt) {
        Label* message = text(QString("%1 numaralı okul makbuzu oluşturuldu.").arg(receipt.texts.receiptNo));
        setContent({row({iconBadge("receipt_long", theme::success), grow(message)})});
        // The receipt cannot be made again, so a stray click must not lose it.
        setDismissedByOutsideClick(false);
        saveButton_ = addButton(tonalButton("PDF Kaydet", "picture_as_pdf", [this] { save(); }));
        printButton_ = addButton(filledButton("Yazdır", "print", [this] { choosePrinter(); }));
        addCancelButton("Kapat");
    }

private:
    void save() {
        Task(this)
            .busy(saveButton_)
            .run([receipt =
                      receipt_] { return FinanceReceiptService::save(receipt.texts.receiptNo, receipt.pdf); },
                 [this](const QString& path) {
                     showSuccess(this, "Makbuz kaydedildi: " + displayPath(path));
                 });
    }

    void choosePrinter() {
        const auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(receipt_.texts.receiptNo);
        printer->setPageSize(QPageSize(QPageSize::A5));
        printer->setFullPage(true);
        auto* dialog = new QPrintDialog(printer.get(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The connection keeps the printer alive for as long as the dialog that points at it.
        connect(dialog, &QDialog::accepted, dialog, [this, printer] { print(printer); });
        dialog->open();
    }

    void print(const std::shared_ptr<QPrinter>& printer) {
        Task(this).busy(printButton_).run([printer, texts = receipt_.texts] {
            FinanceReceiptService::printReceipt(texts, *printer);
        });
    }

    Receipt receipt_;
    Button* saveButton_;
    Button* printButton_;
};

} // namespace

void openReceiptDialog(QWidget* owner, const Receipt& receipt) {
    (new ReceiptDialog(owner, receipt))->open();
}

} // namespace merovia
