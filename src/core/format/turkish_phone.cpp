/*
 * Reduces a text to its ASCII digits and builds the stored, shown and link forms from the last
 * ten. Those forms go through normalize() and share its checks. The formatter for typing does
 * without them, since a number that is half typed must pass.
 */
#include "core/format/turkish_phone.h"

#include "base/errors.h"
#include "base/text.h"

namespace merovia {
namespace {

constexpr int nationalLength = 10;

QString grouped(QString nationalDigits) {
    // Works from the right so that the earlier positions stay valid: 5320000000 becomes "532 000
    // 00 00". A blank goes in only when a digit follows it.
    for (const int position : {8, 6, 3}) {
        if (nationalDigits.size() > position)
            nationalDigits.insert(position, ' ');
    }
    return '0' + nationalDigits;
}

} // namespace

QString TurkishPhoneNormalizer::normalize(const QString& text, Empty empty) {
    const QString digits = digitsOf(text);
    if (digits.isEmpty() && empty == Empty::Allow)
        return "";
    if (!matchesWhole(digits, R"((?:0|90|0090)?\d{10})"))
        throw FormatError("Telefon numarasını 5XXXXXXXXX, 05XXXXXXXXX veya +905XXXXXXXXX biçiminde girin.");
    const QString national = digits.right(nationalLength);
    if (national.front() < u'2' || national.front() > u'5')
        throw FormatError("Geçerli bir Türkiye telefon numarası girin.");
    return "+90" + national;
}

QString TurkishPhoneNormalizer::formatForDisplay(const QString& text) {
    const QString number = normalize(text, Empty::Allow);
    return number.isEmpty() ? number : grouped(number.right(nationalLength));
}

QString TurkishPhoneNormalizer::formatForDisplayOrOriginal(const QString& text) {
    try {
        return formatForDisplay(text);
    } catch (const FormatError&) {
        return text.trimmed();
    }
}

QString TurkishPhoneNormalizer::whatsappDigits(const QString& text) {
    // Drops the plus sign. A text without digits throws here, as Empty::Refuse is the default.
    return normalize(text).mid(1);
}

QString TurkishPhoneInputFormatter::format(const QString& typed) {
    QString digits = digitsOf(typed);
    if (digits.isEmpty() || digits == "0")
        return digits;
    // The formatted text itself begins with 0, so that digit is taken off before grouped() adds it
    // again. A prefix needs a digit after it to count: "90" gives "090", but "905" gives "05".
    for (const QString prefix : {"0090", "90", "0"}) {
        if (digits.size() > prefix.size() && digits.startsWith(prefix)) {
            digits.remove(0, prefix.size());
            break;
        }
    }
    return grouped(digits.left(nationalLength));
}

} // namespace merovia
