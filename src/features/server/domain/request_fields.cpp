/*
 * Reads text fields from a JSON body and turns a bad value into a FormatError that names the
 * field. requiredText builds on trimmedText, so both apply the same rules.
 */
#include "features/server/domain/request_fields.h"

namespace merovia {

OptionalText trimmedText(const Json& body, const char* key, TextRule rule) {
    const Json& value = member(body, key);
    if (value.is_array() || value.is_object())
        throw FormatError(QString("%1 alanı metin olmalıdır.").arg(key));
    const OptionalText text = optionalTextOf(value);
    if (!text)
        return std::nullopt;
    // Trimming and composing come first, so the length limit and the character checks apply to the
    // text that is returned, not to the blanks around it.
    const QString trimmed = composed(text->trimmed());
    switch (textFault(trimmed, rule)) {
    case TextFault::TooLong:
        throw FormatError(
            QString("%1 alanı en fazla %2 karakter olabilir.").arg(key).arg(rule.maximumLength));
    case TextFault::HiddenCharacter:
        throw FormatError(QString("%1 alanı kontrol karakteri veya yön işareti içeremez.").arg(key));
    case TextFault::InvisibleCharacter:
        throw FormatError(QString("%1 alanı görünmeyen karakter içeremez.").arg(key));
    case TextFault::None:
        break;
    }
    return trimmed;
}

QString requiredText(const Json& body, const char* key, TextRule rule) {
    // A missing field, null and a text of blanks alike end up empty here and get the same error.
    const QString text = trimmedText(body, key, rule).value_or("");
    if (text.isEmpty())
        throw FormatError(QString("%1 alanı zorunludur.").arg(key));
    return text;
}

} // namespace merovia
