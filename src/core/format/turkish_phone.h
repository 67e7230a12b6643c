#pragma once

#include <QString>

namespace merovia {

/// Brings whatever was typed as a Turkish phone number into one form. Throws FormatError for anything else.
class TurkishPhoneNormalizer {
public:
    enum class Empty { Refuse, Allow };

    /// "+90" and ten digits; with Empty::Allow a text without digits gives the empty text.
    static QString normalize(const QString& text, Empty empty = Empty::Refuse);

    /// "0532 000 00 00", or the empty text for a text without digits.
    static QString formatForDisplay(const QString& text);

    /// Never throws: what is not a number comes back trimmed.
    static QString formatForDisplayOrOriginal(const QString& text);

    /// "90" and ten digits.
    static QString whatsappDigits(const QString& text);
};

/// Shapes the content of a phone field while it is being typed.
class TurkishPhoneInputFormatter {
public:
    static QString format(const QString& typed);
};

} // namespace merovia
