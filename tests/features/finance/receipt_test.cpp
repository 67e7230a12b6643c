#include "base/files.h"
#include "features/finance/services/finance_receipt_service.h"
#include "payment_center_test.h"

#include <QPrintDialog>
#include <QPrinter>

namespace merovia::test {
namespace {

using testing::ContainsRegex;

const ReceiptTexts sample = {
    .schoolName = "Özel Çınar İlkokulu ve Ortaokulu Şişli Yerleşkesi",
    .receiptNo = "ZQ-1773054300000",
    .paymentDate = "09.03.2026",
    .payer = "Gülşah Işık",
    .studentName = "Çağrı <b>Öğüt</b>",
    .schoolNo = "1042",
    .classLabel = "- / -",
    .schoolYear = "2025-2026",
    .paymentMethod = "NAKIT",
    .amount = "1.250,00 TL",
    .receivedBy = "İsmail Şahin",
};

class Receipts : public PaymentCenter {
protected:
    /// Writes the receipt's PDF, and a picture of it as `name`.png when MEROVIA_SCREENSHOTS names a folder.
    QString write(const ReceiptTexts& receipt, const QString& name) {
        const QString file = path("makbuz.pdf");
        writeFileAtomically(file, FinanceReceiptService::build(receipt));
        if (const QString folder = qEnvironmentVariable("MEROVIA_SCREENSHOTS"); !folder.isEmpty())
            outputOf("pdftoppm", {"-png", "-singlefile", file, ensureFolder(folder) + '/' + name});
        return file;
    }
};

TEST_F(Receipts, AreOneA5PageOfSelectableTurkishTextInAnEmbeddedFont) {
    const QString file = write(sample, "finance-receipt-page");
    const std::string info = outputOf("pdfinfo", {file}).toStdString();
    EXPECT_THAT(info, ContainsRegex("Pages: +1\n"));
    EXPECT_THAT(info, ContainsRegex("Page size: +420 x 595 pts \\(A5\\)"));
    EXPECT_THAT(outputOf("pdffonts", {file}).toStdString(), ContainsRegex("Identity-H +yes"));
    EXPECT_EQ(
        textOfPdf(file),
        "Özel Çınar İlkokulu ve Ortaokulu Şişli Yerleşkesi ÖĞRENCİ AİDAT MAKBUZU Makbuz No : ZQ-1773054300000 "
        "Tarih : 09.03.2026 Ödeyen : Gülşah Işık Öğrenci : Çağrı <b>Öğüt</b> Okul No / Sınıf : 1042 / - / - "
        "Eğitim Dönemi : 2025-2026 Ödeme Yöntemi : NAKIT ALINAN TUTAR: 1.250,00 TL Ödemeyi yapan Tahsil eden "
        "Gülşah Işık İsmail Şahin İmza: __________________ Okul kaşesi / İmza");
}

TEST_F(Receipts, PrintALongReceiptNumberWhole) {
    ReceiptTexts receipt = sample;
    receipt.receiptNo = "HVL20260309TR330006100519786457841326KADIKOYSUBESI000123";
    const QString text = textOfPdf(write(receipt, "finance-receipt-long-number"));
    // Wrapped within the number, which pdftotext gives back with a blank at the break.
    EXPECT_THAT(QString(text).remove(' '), Holds("MakbuzNo:" + receipt.receiptNo + "Tarih:09.03.2026"));
    EXPECT_THAT(text, Holds("Tarih : 09.03.2026 Ödeyen : Gülşah Işık Öğrenci"));
    // The number begins beside its label and goes on below itself.
    const QStringList lines = outputOf("pdftotext", {"-layout", path("makbuz.pdf"), "-"}).split('\n');
    const auto labelLine =
        std::ranges::find_if(lines, [](const QString& line) { return line.contains("Makbuz No"); });
    ASSERT_NE(labelLine, lines.end());
    const qsizetype valueColumn = labelLine->indexOf("HVL");
    ASSERT_GT(valueColumn, labelLine->indexOf(':'));
    EXPECT_EQ(std::next(labelLine)->indexOf(QRegularExpression("\\S")), valueColumn);
}

TEST_F(Receipts, StayInTheirFolderAndNeverReplaceAnother) {
    const std::vector<std::pair<QString, QString>> names = {
        {"M-17", "M-17.pdf"},           {"..\\x", "_._x.pdf"},
        {"../../a/b", "_._.._a_b.pdf"}, {"con", "_con.pdf"},
        {"LPT1.a", "_LPT1.a.pdf"},      {"C:Ş*?", "C_Ş__.pdf"},
        {"CONTA", "CONTA.pdf"},         {QString(400, u'ğ'), QString(60, u'ğ') + ".pdf"},
    };
    for (const auto& [receiptNo, name] : names)
        EXPECT_EQ(FinanceReceiptService::save(receiptNo, "first"), receiptPath(name));

    EXPECT_EQ(FinanceReceiptService::save("M-17", "second"), receiptPath("M-17 (2).pdf"));
    EXPECT_EQ(FinanceReceiptService::save("M-17", "second"), receiptPath("M-17 (2).pdf"));
    EXPECT_EQ(readFile(receiptPath("M-17.pdf")), "first");

    qputenv("HOME", "");
    EXPECT_EQ(messageOf([] { FinanceReceiptService::save("M-17", "third"); }),
              "Windows kullanıcı klasörü bulunamadı.");
}

TEST_F(Receipts, AreSavedAndPrintedFromTheirDialog) {
    addStudent({.classId = addClass({"5", "B"})});
    openPage(accountsPage);
    clickRow("Elif");
    type("Alınan ödeme", "1.250,5");
    type("Ödemeyi yapan veli / kişi", "");
    type("Makbuz numarası", "M-17");
    click("Ödeme Ekle");
    screenshot("finance-receipt-dialog");
    click("PDF Kaydet");
    EXPECT_EQ(notice(), "Makbuz kaydedildi: " + receiptPath("M-17.pdf"));
    const QString saved = textOfPdf(receiptPath("M-17.pdf"));
    EXPECT_THAT(saved, Holds("Ödeyen : Belirtilmedi Öğrenci : Elif Yılmaz Okul No / Sınıf : 101 / 5 / B"));
    EXPECT_THAT(saved, Holds("ALINAN TUTAR: 1.250,50 TL"));

    click("Yazdır");
    auto* printDialog = window()->findChild<QPrintDialog*>();
    ASSERT_TRUE(printDialog && printDialog->isVisible());
    printDialog->findChild<QLineEdit*>("filename")->setText(path("printed.pdf"));
    printDialog->accept();
    settle();
    EXPECT_EQ(textOfPdf(path("printed.pdf")), saved);
}

} // namespace
} // namespace merovia::test
