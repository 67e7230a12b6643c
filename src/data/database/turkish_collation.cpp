/*
 * Orders UTF-8 texts for SQLite by comparing them in up to two passes. Each pass decodes both
 * texts character by character, turns every character into a weight and looks at one part of it.
 * The second pass, over accents, runs only when the letters tie. No state is kept between
 * comparisons.
 */
#include "data/database/turkish_collation.h"

#include "data/database/database.h"

#include <QChar>
#include <sqlite3.h>

#include <string_view>

namespace merovia {
namespace {

/// Where a character stands: `primary` orders letters, `accent` parts â from a once all else is alike.
struct Weight {
    char32_t primary;
    int accent;
};

// A letter's place here is its rank, so moving one changes the order: a weighs 0x80, b 0x81, c
// 0x82 and ç 0x83.
constexpr std::u32string_view alphabet = U"abcçdefgğhıijklmnoöpqrsştuüvwxyz";

/// Letters come after every digit, space and sign of ASCII, and before the rest of Unicode.
constexpr char32_t firstLetterWeight = 0x80;
constexpr char32_t otherWeight = firstLetterWeight + alphabet.size();

char32_t turkishLower(char32_t character) {
    switch (character) {
    case U'I':
        return U'ı';
    case U'İ':
        return U'i';
    case U'Â':
    case U'â':
        return U'a';
    case U'Î':
    case U'î':
        return U'i';
    case U'Û':
    case U'û':
        return U'u';
    default:
        return QChar::toLower(character);
    }
}

bool isAccented(char32_t character) {
    return std::u32string_view(U"ÂâÎîÛû").find(character) != std::u32string_view::npos;
}

Weight weightOf(char32_t character) {
    const char32_t lower = turkishLower(character);
    const int accent = isAccented(character) ? 1 : 0;
    if (const size_t place = alphabet.find(lower); place != std::u32string_view::npos)
        return {firstLetterWeight + static_cast<char32_t>(place), accent};
    // The letters a to z were found above, so only digits, spaces and signs get here and keep
    // their ASCII order.
    if (lower < firstLetterWeight)
        return {lower, accent};
    return {otherWeight + lower, accent};
}

/// Reads one character of UTF-8 and steps past it; a broken sequence reads as its first byte.
char32_t nextCharacter(const unsigned char*& at, const unsigned char* end) {
    const unsigned char lead = *at++;
    int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // Checked before any following byte is read, so a text cut off inside a character is not read
    // past its end.
    if (following > end - at)
        return lead;
    // The mask strips the length bits from the lead byte. For ş, stored as C5 9F, 0xC5 & 0x1F
    // leaves 5, and (5 << 6) | 0x1F gives 0x15F.
    char32_t character = following == 0 ? lead : lead & (0x3F >> following);
    for (const unsigned char* stop = at + following; at < stop; ++at) {
        if ((*at & 0xC0) != 0x80)
            return lead;
        character = (character << 6) | (*at & 0x3F);
    }
    return character;
}

int compareBy(const void* left, int leftSize, const void* right, int rightSize, auto level) {
    const auto* leftAt = static_cast<const unsigned char*>(left);
    const auto* rightAt = static_cast<const unsigned char*>(right);
    const unsigned char* leftEnd = leftAt + leftSize;
    const unsigned char* rightEnd = rightAt + rightSize;
    while (leftAt < leftEnd && rightAt < rightEnd) {
        const auto leftWeight = level(weightOf(nextCharacter(leftAt, leftEnd)));
        const auto rightWeight = level(weightOf(nextCharacter(rightAt, rightEnd)));
        if (leftWeight != rightWeight)
            return leftWeight < rightWeight ? -1 : 1;
    }
    // Reached when one text is the beginning of the other or both are alike: "al" against "ali"
    // gives 0 - 1, so the shorter comes first.
    return (leftAt < leftEnd) - (rightAt < rightEnd);
}

// "kar" and "kâr" tie by letters, and the accent then puts "kar" first. "kâr" still precedes
// "kart", because the letters decide before any accent is looked at.
int compareTurkish(void*, int leftSize, const void* left, int rightSize, const void* right) {
    if (const int byLetters =
            compareBy(left, leftSize, right, rightSize, [](Weight weight) { return weight.primary; }))
        return byLetters;
    return compareBy(left, leftSize, right, rightSize, [](Weight weight) { return weight.accent; });
}

} // namespace

void registerTurkishCollation(sqlite3* connection) {
    const int result = sqlite3_create_collation_v2(connection, turkishCollation, SQLITE_UTF8, nullptr,
                                                   compareTurkish, nullptr);
    if (result != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(connection), sqlite3_extended_errcode(connection));
}

} // namespace merovia
