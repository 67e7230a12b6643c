#pragma once

#include "features/finance/domain/finance_period.h"

namespace merovia {

/// A list of a school year that can be saved for a spreadsheet.
struct FinanceReport {
    QString title;
    QString extent; ///< "42 öğrenci"
    QString fileName;

    /// The file's content: UTF-8 with a byte-order mark, every cell quoted. It belongs on a worker.
    QByteArray (*toCsv)(const FinancePeriod& period);

    /// The reports that this kind of school has.
    static std::vector<FinanceReport> allOf(const FinancePeriod& period);
};

} // namespace merovia
