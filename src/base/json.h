#pragma once

#include "base/text.h"

#include <QByteArray>
#include <nlohmann/json.hpp>

#include <optional>

namespace merovia {

/// JSON that keeps its keys in order: the order is part of our formats and of the audit hash.
using Json = nlohmann::ordered_json;

/// The compact UTF-8 text of a value, or an indented one. Invalid UTF-8 in it is replaced, never fatal.
QByteArray toJsonBytes(const Json& value, int indent = -1);
QString toJsonText(const Json& value);

/// How much a text may hold before it is read into a tree. Depth and members keep the stack and the time of
/// reading safe; a stranger's text is bounded in items and values as well, because a tree takes dozens of
/// bytes for each value that the text writes in two or three.
struct JsonLimits {
    int depth = 64;    ///< copying and printing a value recurse once per level
    int members = 256; ///< of one object: an ordered object compares each new key with all those before it
    int items = 0;     ///< of one array; 0 for any number
    int values = 0;    ///< of the whole text, at every level; 0 for any number
};

/// What a request's body may hold. Its longest list, a day's attendance, has one item per pupil.
inline constexpr JsonLimits requestJsonLimits = {.items = 10'000, .values = 50'000};

/// None for invalid JSON, invalid UTF-8, and a shape beyond the limits.
std::optional<Json> tryParseJson(const QByteArray& bytes, const JsonLimits& limits = {});

/// The first key that one object of the text holds twice, to which JSON gives no meaning; none when there is
/// none, also when the text is no JSON or lies beyond the limits.
OptionalText repeatedKeyOf(const QByteArray& bytes, const JsonLimits& limits = {});

/// The member of an object; null when it is missing or the value is no object.
const Json& member(const Json& object, const char* key);

/// A text as it is, any other value in its JSON form, none for null.
OptionalText optionalTextOf(const Json& value);

/// Like optionalTextOf, with the empty text for null.
QString textOf(const Json& value);

/// An integer as it is, another number cut toward zero, a text parsed; none when that fails.
std::optional<qint64> integerOf(const Json& value);

/// Like integerOf, but none for a real number, even 12.0: for money and ids.
std::optional<qint64> wholeNumberOf(const Json& value);

} // namespace merovia

template <>
struct nlohmann::adl_serializer<QString> {
    static void to_json(merovia::Json& json, const QString& text) { json = text.toStdString(); }
    static void from_json(const merovia::Json& json, QString& text) {
        text = QString::fromStdString(json.get_ref<const std::string&>());
    }
};

template <typename Value>
struct nlohmann::adl_serializer<std::optional<Value>> {
    static void to_json(merovia::Json& json, const std::optional<Value>& value) {
        json = value ? merovia::Json(*value) : merovia::Json();
    }
};
