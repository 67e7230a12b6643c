/*
 * Turns receipt texts into a PDF, prints them, and files the PDF in the user's documents. build()
 * and printReceipt() share one drawing path, so the saved and the printed page look alike.
 */
#include "features/finance/services/finance_receipt_service.h"

#include "base/errors.h"
#include "base/files.h"
#include "base/text.h"
#include "features/finance/services/receipt_page.h"
#include "os/system.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace merovia {
namespace {

constexpr int longestFileStem = 60;

/// A receipt number is typed freely, so it may look like a path or like one of the devices of Windows.
QString fileStemOf(const QString& receiptNo) {
    // Replaces characters other than letters, digits, blanks, dots, underscores and hyphens, also
    // a dot or blank at the start, and fills an empty name: "A/12" becomes "A_12", ".5" becomes
    // "_5" and "" becomes "_". Device names are tested after that, with or without an extension:
    // "nul.1" becomes "_nul.1".
    static const QRegularExpression unsafe(R"([^\p{L}\p{N} ._-]|\A[. ]|\A\z)");
    const QString stem = receiptNo.left(longestFileStem).replace(unsafe, "_");
    const bool isDevice = matchesWhole(stem.toUpper(), R"((?:CON|PRN|AUX|NUL|(?:COM|LPT)\p{N}) *(?:\..*)?)");
    return isDevice ? '_' + stem : stem;
}

QString receiptsFolder() {
    const QString home = os::userHomeFolder();
    if (isBlank(home))
        throw StateError("Windows kullanıcı klasörü bulunamadı.");
    return ensureFolder(home + "/Documents/Merovia/Makbuzlar");
}

} // namespace

QByteArray FinanceReceiptService::build(const ReceiptTexts& receipt) {
    // The buffer is declared before the writer, which writes into it and so has to go first. The
    // page gets no margins here, because the drawing keeps its own.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(receipt.receiptNo);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, {}));
    printReceipt(receipt, writer);
    return buffer.data();
}

void FinanceReceiptService::printReceipt(const ReceiptTexts& receipt, QPagedPaintDevice& device) {
    QPainter painter;
    if (painter.begin(&device))
        drawReceiptPage(painter, receipt);
    // end() finishes the document, so its result counts as much as that of begin(). An inactive
    // painter means that begin() failed.
    if (!painter.isActive() || !painter.end())
        throw StateError("Makbuz sayfası yazılamadı.");
}

QString FinanceReceiptService::save(const QString& receiptNo, const QByteArray& pdf) {
    const QString stem = receiptsFolder() + '/' + fileStemOf(receiptNo);
    QString path = stem + ".pdf";
    // A missing file reads as equal and ends the search, as does one with the same content, so
    // saving a receipt twice gives one file. If "12.pdf" holds another receipt and "12 (2).pdf" is
    // free, the second name is taken.
    for (int copy = 2; readFileIfPresent(path).value_or(pdf) != pdf; ++copy)
        path = stem + QString(" (%1).pdf").arg(copy);
    writeFileAtomically(path, pdf);
    return path;
}

} // namespace merovia
