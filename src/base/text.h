#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace merovia {

/// A text that may be NULL in the database or null in JSON.
using OptionalText = std::optional<QString>;

/// True for none, for the empty text and for white space alone.
bool isBlank(const OptionalText& text);

/// The trimmed text, or none when nothing is left of it.
OptionalText nullIfBlank(const OptionalText& text);

/// Joins the trimmed parts and leaves the blank ones out.
QString joinNonBlank(const QStringList& parts, const QString& separator);

/// Exactly four ASCII digits and nothing else: the form of every PIN and teacher code.
bool isFourDigits(const QString& text);

/// The ASCII digits of a text.
QString digitsOf(const QString& text);

/// Whether the regular expression matches the text from its first character to its last.
bool matchesWhole(const QString& text, const QString& pattern);

/// "true" or "false", as settings and audit details spell them.
QString boolText(bool value);

/// Lower-cases a text for searching, with I, İ, ı and i as one letter.
QString foldForSearch(const QString& text);

/// Whether two references that people type, such as a bank reference and a receipt number, are the same:
/// blanks around them and letter case aside, with I, İ, ı and i as one letter, since a Turkish keyboard and
/// another one give different letters for the same key.
bool isSameReference(const QString& first, const QString& second);

/// Upper-cases as Turkish does: i becomes İ.
QString turkishUpper(const QString& text);

/// What a field takes: how long its text may grow, and whether it may break into lines.
struct TextRule {
    qsizetype maximumLength = 0;
    bool isMultiline = false;
};

/// Why a text does not fit its field.
enum class TextFault {
    None,
    TooLong,
    HiddenCharacter,    ///< a control character, or a mark that reorders the text on screen
    InvisibleCharacter, ///< in a one-line field, a character that is shown as nothing, such as U+200B
};

/// Tabs and line breaks pass only where the field may break into lines, and characters that are shown as
/// nothing only where it may. The length is counted as a text
/// field counts it, in UTF-16 units.
TextFault textFault(const QString& text, TextRule rule);

/// The composed form (NFC), in which keyboards type: "ş" as one character, not "s" and a cedilla.
QString composed(const QString& text);

} // namespace merovia
