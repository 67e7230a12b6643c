#pragma once

#include "base/errors.h"
#include "base/json.h"
#include "base/money.h"

namespace merovia {

/// A field of any type as trimmed text; none when it is missing or null.
inline OptionalText trimmedText(const Json& body, const char* key) {
    const OptionalText text = optionalTextOf(member(body, key));
    return text ? OptionalText(text->trimmed()) : std::nullopt;
}

/// Like trimmedText, but a missing or empty field is a FormatError that names the key.
inline QString requiredText(const Json& body, const char* key) {
    const QString text = trimmedText(body, key).value_or("");
    if (text.isEmpty())
        throw FormatError(QString("%1 alanı zorunludur.").arg(key));
    return text;
}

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
