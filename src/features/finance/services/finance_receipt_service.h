#pragma once

#include <QByteArray>
#include <QString>

class QPagedPaintDevice;

namespace merovia {

/// What a receipt says, ready to be drawn.
struct ReceiptTexts {
    QString schoolName;
    QString receiptNo;
    QString paymentDate;
    QString payer;
    QString studentName;
    QString schoolNo;
    QString classLabel;
    QString schoolYear;
    QString paymentMethod;
    QString amount;
    QString receivedBy;
};

/// The school's receipt for one fee payment.
class FinanceReceiptService {
public:
    /// One A5 page as a PDF.
    static QByteArray build(const ReceiptTexts& receipt);

    /// Draws that page at its true size from the top left corner of whatever paper the device holds.
    static void printReceipt(const ReceiptTexts& receipt, QPagedPaintDevice& device);

    /// Saves the PDF among the user's documents under its receipt number and answers the path. Another
    /// receipt of the same number keeps its file; this one then gets a counter after its name.
    static QString save(const QString& receiptNo, const QByteArray& pdf);
};

} // namespace merovia
