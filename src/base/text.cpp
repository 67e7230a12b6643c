#include "base/text.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace merovia {
namespace {

bool isAsciiDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

bool isLineBreakOrTab(char16_t character) {
    return character == u'\n' || character == u'\r' || character == u'\t';
}

/// Controls, line and paragraph separators, and the marks, embeddings, overrides and isolates of
/// bidirectional text, which can make "Ali" read as another name.
bool isHidden(char16_t character) {
    const bool isControl = character < 0x20 || (character >= 0x7f && character < 0xa0);
    const bool isSeparator = character == 0x2028 || character == 0x2029;
    const bool isDirectionMark = character == 0x061c || character == 0x200e || character == 0x200f;
    const bool reorders =
        (character >= 0x202a && character <= 0x202e) || (character >= 0x2066 && character <= 0x2069);
    return isControl || isSeparator || isDirectionMark || reorders;
}

/// The code points that Unicode asks a program to show as nothing at all (Default_Ignorable_Code_Point):
/// soft hyphens, zero-width spaces and joiners, fillers, variation selectors and tags. In a name or a number
/// they make two texts that look the same differ, so "Al\u200bi" would pass for "Ali".
bool isInvisible(char32_t point) {
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x00ad, 0x00ad},   {0x034f, 0x034f},   {0x061c, 0x061c}, {0x115f, 0x1160}, {0x17b4, 0x17b5},
        {0x180b, 0x180f},   {0x200b, 0x200f},   {0x202a, 0x202e}, {0x2060, 0x206f}, {0x3164, 0x3164},
        {0xfe00, 0xfe0f},   {0xfeff, 0xfeff},   {0xffa0, 0xffa0}, {0xfff0, 0xfff8}, {0x1bca0, 0x1bca3},
        {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
    };
    return std::ranges::any_of(
        ranges, [point](const auto& range) { return point >= range.first && point <= range.second; });
}

} // namespace

bool isBlank(const OptionalText& text) {
    return !text || QStringView(*text).trimmed().isEmpty();
}

OptionalText nullIfBlank(const OptionalText& text) {
    return isBlank(text) ? std::nullopt : OptionalText(text->trimmed());
}

QString joinNonBlank(const QStringList& parts, const QString& separator) {
    QStringList kept;
    for (const QString& part : parts) {
        if (!isBlank(part))
            kept << part.trimmed();
    }
    return kept.join(separator);
}

bool isFourDigits(const QString& text) {
    return text.size() == 4 && std::ranges::all_of(text, isAsciiDigit);
}

QString digitsOf(const QString& text) {
    QString digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), isAsciiDigit);
    return digits;
}

bool matchesWhole(const QString& text, const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

QString boolText(bool value) {
    return value ? "true" : "false";
}

QString foldForSearch(const QString& text) {
    QString folded = text;
    for (QChar& character : folded)
        character = character == u'İ' || character == u'ı' ? u'i' : character.toLower();
    return folded;
}

bool isSameReference(const QString& first, const QString& second) {
    return foldForSearch(first.trimmed()) == foldForSearch(second.trimmed());
}

QString turkishUpper(const QString& text) {
    return QString(text).replace(u'i', u'İ').toUpper();
}

TextFault textFault(const QString& text, TextRule rule) {
    if (text.size() > rule.maximumLength)
        return TextFault::TooLong;
    const auto isRefused = [&rule](QChar character) {
        return isHidden(character.unicode()) && !(rule.isMultiline && isLineBreakOrTab(character.unicode()));
    };
    if (std::ranges::any_of(text, isRefused))
        return TextFault::HiddenCharacter;
    // A note may need a joiner or a variation selector to write a word or a sign; a line that names
    // something may not.
    if (!rule.isMultiline && std::ranges::any_of(text.toUcs4(), isInvisible))
        return TextFault::InvisibleCharacter;
    return TextFault::None;
}

QString composed(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace merovia
