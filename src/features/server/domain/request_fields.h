#pragma once

#include "base/errors.h"
#include "base/json.h"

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

} // namespace merovia
