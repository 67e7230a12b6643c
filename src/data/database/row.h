#pragma once

#include "base/json.h"
#include "base/text.h"
#include "base/timestamp.h"

#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace merovia {

/// The result row that a query stands on. It is valid only inside the function that reads it. Asking for a
/// column that the query does not have is a StateError.
class Row {
public:
    explicit Row(sqlite3_stmt* statement);

    bool has(std::string_view column) const;
    bool isNull(std::string_view column) const;

    /// Empty for NULL.
    QString text(std::string_view column) const;
    OptionalText optionalText(std::string_view column) const;

    /// Another number is cut toward zero and a text is parsed; NULL and anything unreadable give 0.
    qint64 integer(std::string_view column) const;
    std::optional<qint64> optionalInteger(std::string_view column) const;

    /// True exactly for 1.
    bool flag(std::string_view column, bool whenNull = false) const;

    /// Throws FormatError for NULL and for a text that is no time.
    Timestamp time(std::string_view column) const;

    /// None for NULL and for a text that is no time.
    std::optional<Timestamp> optionalTime(std::string_view column) const;

    QByteArray blob(std::string_view column) const;

    /// The name of the first column, for a query that answers one value.
    std::string_view firstColumn() const { return columns_.front(); }

    /// Every column under its name, in the query's order.
    Json toJson() const;

private:
    int indexOf(std::string_view column) const;

    sqlite3_stmt* statement_;
    std::vector<std::string_view> columns_;
};

} // namespace merovia
