/*
 * Reads typed values, by column name, from the row on which a running statement stands. The
 * constructor notes the column names once, and the getters find their column through `indexOf` and
 * ask SQLite for the value at that moment. Names and raw text are views into SQLite's memory, so a
 * Row must not outlive its statement's run.
 */
#include "data/database/row.h"

#include "base/errors.h"

#include <sqlite3.h>

#include <algorithm>

namespace merovia {
namespace {

// The text is fetched before its length, because fetching may convert the value to UTF-8 and
// change the byte count. NULL gives a null pointer, which becomes an empty view.
std::string_view textAt(sqlite3_stmt* statement, int index) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return {bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, index))};
}

QString toText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

Row::Row(sqlite3_stmt* statement) : statement_(statement) {
    for (int index = 0; index < sqlite3_column_count(statement); ++index)
        columns_.emplace_back(sqlite3_column_name(statement, index));
}

bool Row::has(std::string_view column) const {
    return std::ranges::find(columns_, column) != columns_.end();
}

bool Row::isNull(std::string_view column) const {
    return sqlite3_column_type(statement_, indexOf(column)) == SQLITE_NULL;
}

QString Row::text(std::string_view column) const {
    return toText(textAt(statement_, indexOf(column)));
}

OptionalText Row::optionalText(std::string_view column) const {
    return isNull(column) ? std::nullopt : OptionalText(text(column));
}

// Text is parsed by Qt, which wants a number and nothing after it: "12" gives 12 but "12abc" gives
// 0, where SQLite's own conversion would give 12.
qint64 Row::integer(std::string_view column) const {
    const int index = indexOf(column);
    const bool isText = sqlite3_column_type(statement_, index) == SQLITE_TEXT;
    return isText ? text(column).toLongLong() : sqlite3_column_int64(statement_, index);
}

std::optional<qint64> Row::optionalInteger(std::string_view column) const {
    return isNull(column) ? std::nullopt : std::optional(integer(column));
}

bool Row::flag(std::string_view column, bool whenNull) const {
    return isNull(column) ? whenNull : integer(column) == 1;
}

Timestamp Row::time(std::string_view column) const {
    return Timestamp::parse(text(column));
}

std::optional<Timestamp> Row::optionalTime(std::string_view column) const {
    return isNull(column) ? std::nullopt : Timestamp::tryParse(text(column));
}

// The QByteArray copies the bytes, so the result stays valid after the next step.
QByteArray Row::blob(std::string_view column) const {
    const int index = indexOf(column);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, index));
    return {bytes, sqlite3_column_bytes(statement_, index)};
}

// A NULL column keeps its key but is assigned no value. A blob takes the last branch and is stored
// as a string of its bytes.
Json Row::toJson() const {
    Json object = Json::object();
    for (int index = 0; index < std::ssize(columns_); ++index) {
        Json& value = object[std::string(columns_[index])];
        const int type = sqlite3_column_type(statement_, index);
        if (type == SQLITE_INTEGER)
            value = sqlite3_column_int64(statement_, index);
        else if (type == SQLITE_FLOAT)
            value = sqlite3_column_double(statement_, index);
        else if (type != SQLITE_NULL)
            value = std::string(textAt(statement_, index));
    }
    return object;
}

// The first match wins, so a join that answers two columns of one name needs aliases to reach the
// second.
int Row::indexOf(std::string_view column) const {
    const auto found = std::ranges::find(columns_, column);
    if (found == columns_.end())
        throw StateError("Sorgu sonucunda beklenen sütun yok: " + toText(column));
    return static_cast<int>(found - columns_.begin());
}

} // namespace merovia
