/*
 * Puts an apostrophe before cells that could start a formula, then adds the quotes that the
 * separator calls for.
 */
#include "core/format/csv_cell_sanitizer.h"

#include <algorithm>

namespace merovia {

QString CsvCellSanitizer::protectFormula(const QString& value) {
    // Blanks are skipped for the test only: " =1" becomes "' =1". A negative number such as "-5"
    // gets the apostrophe too.
    const QStringView content = QStringView(value).trimmed();
    const bool couldBeFormula = !content.isEmpty() && QStringView(u"=+-@").contains(content.front());
    return couldBeFormula ? '\'' + value : value;
}

QString CsvCellSanitizer::commaQuoted(const QString& value) {
    return '"' + protectFormula(value).replace('"', "\"\"") + '"';
}

QString CsvCellSanitizer::semicolon(const QString& value) {
    const auto needsQuotes = [](QChar character) { return QStringView(u";\"\n\r").contains(character); };
    return std::ranges::any_of(value, needsQuotes) ? commaQuoted(value) : protectFormula(value);
}

} // namespace merovia
