#pragma once

#include "base/errors.h"
#include "base/json.h"
#include "base/money.h"

namespace merovia {

/// A field as trimmed text in composed form; none when it is missing or null. A number or a truth value
/// becomes its JSON text. Throws FormatError, naming the key, for an array or object, for a text too long
/// for the field, and for a control, reordering or invisible character that the field does not take.
OptionalText trimmedText(const Json& body, const char* key, TextRule rule);

/// Like trimmedText, but a missing or empty field is a FormatError that names the key.
QString requiredText(const Json& body, const char* key, TextRule rule);

// A field that is checked against its form or a list of keys once it is read need only be kept short.
inline constexpr TextRule schoolYearRule = {20};
inline constexpr TextRule methodRule = {20};

/// A whole number of 1 or more; none for anything else.
inline std::optional<qint64> idField(const Json& body, const char* key) {
    const std::optional<qint64> number = wholeNumberOf(member(body, key));
    return number && *number >= 1 ? number : std::nullopt;
}

/// Whole kuruş, from 0 to the largest amount there can be; none for anything else.
inline std::optional<Cents> centsField(const Json& body, const char* key) {
    const std::optional<Cents> cents = wholeNumberOf(member(body, key));
    return cents && *cents >= 0 && *cents <= maximumCents ? cents : std::nullopt;
}

} // namespace merovia
