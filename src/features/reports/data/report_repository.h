#pragma once

#include "core/security/repository.h"
#include "features/reports/domain/report_rows.h"

namespace merovia {

/// The day's figures and the pupil lists, for whoever may view reports.
class ReportRepository : public Repository {
public:
    using Repository::Repository;

    DailySummary getDailySummary() const;

    /// By class and name, inactive pupils included.
    std::vector<ReportStudentRow> getStudentRows(std::optional<Id> classId = std::nullopt) const;

    /// Writes the rows into the reports folder as a spreadsheet program reads them, and answers the file's
    /// path.
    QString exportStudentCsv(const std::vector<ReportStudentRow>& rows, const QString& baseName) const;
};

} // namespace merovia
