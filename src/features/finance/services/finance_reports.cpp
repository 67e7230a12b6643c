/*
 * Offers the reports that fit the kind of school and writes them as CSV. allOf() pairs each title
 * and file name with a plain function, which is called later with the period. These functions
 * gather rows of unescaped cells, headings first, and csvOf() does the quoting, joining and
 * encoding for all of them. The payments are read from the database at that moment, while the
 * other lists come from the loaded period.
 */
#include "features/finance/services/finance_reports.h"

#include "core/format/csv_cell_sanitizer.h"
#include "features/finance/data/finance_repository.h"

#include <QRegularExpression>

namespace merovia {
namespace {

QString csvField(const QString& value) {
    // A negative amount begins like a formula, but has to stay a number.
    static const QRegularExpression plainAmount(R"(\A-\d+,\d\d\z)");
    // "-1250,00" matches and is just put in quotes, which needs no escaping, as the pattern admits
    // no quote character. "-2+3" does not match and goes through the sanitizer.
    return plainAmount.match(value).hasMatch() ? '"' + value + '"' : CsvCellSanitizer::commaQuoted(value);
}

QByteArray csvOf(const std::vector<QStringList>& rows) {
    QStringList lines;
    // Each row is copied, because its cells are overwritten in place.
    for (QStringList cells : rows) {
        std::ranges::transform(cells, cells.begin(), csvField);
        lines << cells.join(';');
    }
    // The byte-order mark tells spreadsheet programs that the text is UTF-8; without it Turkish
    // letters may come out garbled. Cells are parted by semicolons, since the comma is the decimal
    // mark of the amounts. The last row has no line break after it.
    return "\xEF\xBB\xBF" + lines.join("\r\n").toUtf8();
}

// Five cells, in the order of the headings from "Okul no" to "Şube". Both pupil lists rely on it,
// so a change here has to be made in their heading rows as well.
QStringList cellsOf(const PupilLabel& pupil) {
    return {pupil.schoolNo.value_or(""), pupil.firstName, pupil.lastName, pupil.level.value_or(""),
            pupil.branch.value_or("")};
}

QByteArray associationCsv(const FinancePeriod& period) {
    std::vector<QStringList> rows = {{"Tarih", "Tür", "Açıklama", "Tutar (TL)"}};
    for (const AssociationEntry& entry : period.associationEntries)
        rows.push_back(
            {entry.entryDate, entry.typeLabel(), entry.description, moneyInput(entry.amountCents)});
    return csvOf(rows);
}

QByteArray paymentsCsv(const FinancePeriod& period) {
    std::vector<QStringList> rows = {
        {"Tarih", "Okul no", "Ad", "Soyad", "Sınıf", "Şube", "Yöntem", "Makbuz", "Tutar (TL)", "Durum"}};
    // Cancelled payments are listed too, with their full amount. A sum over the column has to
    // leave out the rows marked "İptal".
    for (const auto& [payment, pupil] : FinanceRepository().getPeriodPayments(period.schoolYear())) {
        rows.push_back(QStringList{payment.paymentDate}
                       << cellsOf(pupil) << payment.paymentMethod << payment.receiptNo.value_or("")
                       << moneyInput(payment.amountCents) << (payment.isCancelled ? "İptal" : "Alındı"));
    }
    return csvOf(rows);
}

QByteArray balancesCsv(const FinancePeriod& period) {
    std::vector<QStringList> rows = {
        {"Okul no", "Ad", "Soyad", "Sınıf", "Şube", "Tahakkuk (TL)", "Ödenen (TL)", "Kalan (TL)"}};
    // Charged, paid and remaining amounts come from the standings of the period, so this list
    // shows the state at loading time.
    for (const AccountStanding& account : period.accounts) {
        rows.push_back(cellsOf(account.pupil)
                       << moneyInput(account.fees.netFee()) << moneyInput(account.paidCents)
                       << moneyInput(account.remainingCents()));
    }
    return csvOf(rows);
}

} // namespace

std::vector<FinanceReport> FinanceReport::allOf(const FinancePeriod& period) {
    const auto fileName = [&](const QString& base) { return base + '-' + period.schoolYear() + ".csv"; };
    // Such a school has ledger entries but no fee rows in its period, so the pupil reports would
    // be empty.
    if (period.keepsAssociationLedger()) {
        return {{"Okul-Aile Birliği hareketleri", QString("%1 kayıt").arg(period.associationEntries.size()),
                 fileName("okul-aile-birligi"), associationCsv}};
    }
    return {
        {"Öğrenci bakiye dökümü", QString("%1 öğrenci").arg(period.accounts.size()),
         fileName("ogrenci-bakiyeleri"), balancesCsv},
        {"Tahsilat dökümü", QString("%1 kayıt").arg(period.paymentTotals.count), fileName("tahsilatlar"),
         paymentsCsv},
    };
}

} // namespace merovia
