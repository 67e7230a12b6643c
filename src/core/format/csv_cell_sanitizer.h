#pragma once

#include <QString>

namespace merovia {

/// Writes the cells of exported files so that a spreadsheet never runs one as a formula.
class CsvCellSanitizer {
public:
    static QString protectFormula(const QString& value);

    /// For a comma-separated file: always quoted.
    static QString commaQuoted(const QString& value);

    /// For a semicolon-separated file: quoted only where needed.
    static QString semicolon(const QString& value);
};

} // namespace merovia
