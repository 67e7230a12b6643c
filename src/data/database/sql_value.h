#pragma once

#include "base/timestamp.h"

#include <QByteArray>
#include <QString>

#include <concepts>
#include <optional>
#include <variant>
#include <vector>

namespace merovia {

/// The id of a row.
using Id = qint64;

/// A value bound to a statement. Truth values become 1 and 0, times their stored text, none becomes NULL,
/// and only a QByteArray becomes a BLOB.
class SqlValue {
public:
    using Content = std::variant<std::monostate, qint64, QString, QByteArray>;

    SqlValue(std::nullopt_t) {}
    SqlValue(std::integral auto number) : content_(static_cast<qint64>(number)) {}
    SqlValue(const char* text) : content_(QString::fromUtf8(text)) {}
    SqlValue(QString text) : content_(std::move(text)) {}
    SqlValue(QByteArray blob) : content_(std::move(blob)) {}
    SqlValue(const Timestamp& time) : content_(time.toIso()) {}

    template <typename Value>
    SqlValue(const std::optional<Value>& value)
        : SqlValue(value ? SqlValue(*value) : SqlValue(std::nullopt)) {}

    const Content& content() const { return content_; }

private:
    Content content_;
};

/// The values of a statement's question marks, in order.
class SqlValues : public std::vector<SqlValue> {
public:
    SqlValues() = default;
    SqlValues(std::initializer_list<SqlValue> values) : vector(values) {}
};

/// A column with the value to store in it.
struct SqlColumn {
    const char* name;
    SqlValue value;
};

using SqlColumns = std::vector<SqlColumn>;

} // namespace merovia
