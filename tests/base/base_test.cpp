/*
 * Pins down the base helpers by literal input and expected output: time stamps, money,
 * cryptography, JSON, text fields and time limits. The tables are checked with EXPECT, so one bad
 * row does not hide the next. Refusal takes forms that a caller must tell apart: an empty optional
 * from the try and strict variants, a FormatError from parseMoney, a TimeoutError from
 * runWithTimeLimit.
 */
#include "base/crypto.h"
#include "base/files.h"
#include "base/json.h"
#include "base/money.h"
#include "base/time_limit.h"
#include "support/test.h"

#include <future>

namespace merovia::test {
namespace {

TEST(Timestamps, GiveBackTheStoredTextAndRefuseWhatIsNoTime) {
    // Milliseconds are written at least, microseconds when the text has them. A text without an
    // offset stays without one, while an offset is folded into UTC: 01:00 at +03:00 becomes 22:00Z
    // on the day before.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-03-09T14:05:00.120", "2026-03-09T14:05:00.120"},
        {"2026-03-09T14:05:00.120045", "2026-03-09T14:05:00.120045"},
        {"2026-03-09 14:05", "2026-03-09T14:05:00.000"},
        {"2026-03-09", "2026-03-09T00:00:00.000"},
        {"2026-03-09T01:00:00+03:00", "2026-03-08T22:00:00.000Z"},
        {"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
    };
    for (const auto& [text, stored] : cases)
        EXPECT_EQ(Timestamp::parse(text).toIso(), stored);
    for (const char* text : {"", "dün", "2026-02-30", "2026-03-09T25:00", "2026-03-09\n"})
        EXPECT_FALSE(Timestamp::tryParse(text)) << text;
}

TEST(Timestamps, TakeOnlyOffsetsThatAZoneHasAndYearsThatCanBeWrittenBack) {
    // Each text must survive parsing, writing and parsing again, at both ends of the accepted
    // offsets, -12:00 and +14:00.
    for (const char* text : {"2026-03-09T10:00:00+14:00", "2026-03-09T10:00:00-12:00",
                             "2026-03-09T10:00:00+05:45", "0001-01-02T00:00:00", "9999-12-30T00:00:00Z"})
        EXPECT_EQ(Timestamp::tryParse(Timestamp::parse(text).toIso()), Timestamp::parse(text)) << text;
    // +14:01 is one minute too far, and 60 is no minute. The last two leave the four-digit years
    // once turned into UTC: 0001-01-01T00:00+01:00 falls before the year 1, and
    // 9999-12-31T23:00-02:00 in the year 10000.
    for (const char* text : {"2026-03-09T10:00:00+99:99", "2026-03-09T10:00:00+14:01",
                             "2026-03-09T10:00:00-12:30", "2026-03-09T10:00:00+03:60", "0001-01-01T00:00:00",
                             "0001-01-01T00:00:00+01:00", "9999-12-31T23:00:00-02:00"})
        EXPECT_FALSE(Timestamp::tryParse(text)) << text;
}

TEST(Timestamps, TakeOnlyDaysThatAreOnTheCalendar) {
    for (const char* text : {"2026-02-28", "2028-02-29", "2026-12-31"})
        EXPECT_EQ(isoDate(calendarDayOf(text).value()), text);
    for (const char* text :
         {"2026-02-29", "2026-02-30", "2026-04-31", "9999-99-99", "2026-3-9", "2026-03-09 "})
        EXPECT_FALSE(calendarDayOf(text)) << text;
}

TEST(Timestamps, CompareAcrossLocalTimeAndUtc) {
    // This holds with a local zone three hours ahead of UTC, where 14:05 is 11:05Z.
    const Timestamp local = Timestamp::parse("2026-03-09T14:05:00");
    const Timestamp utc = Timestamp::parse("2026-03-09T11:05:00Z");
    EXPECT_TRUE(local == utc);
    EXPECT_TRUE(local < utc + 1us);
    EXPECT_EQ(utc.toDisplay(), "09.03.2026 14:05");
    EXPECT_EQ(schoolYearOf({2025, 6, 30}), "2024-2025");
    EXPECT_EQ(schoolYearOf({2025, 7, 1}), "2025-2026");
}

TEST(Money, IsReadExactlyOrRefused) {
    // A comma starts the decimals and points group thousands, but a lone point before two digits
    // is a decimal point too: 12.50 is 1250 cents. An empty text is zero.
    const std::pair<const char*, Cents> cases[] = {
        {"", 0},         {"150", 15000},       {"150,5", 15050},
        {"12.50", 1250}, {"1.250,75", 125075}, {" 2 500,00 ", 250000},
        {",5", 50},      {"0,29", 29},         {"999.999.999,99", maximumCents},
    };
    for (const auto& [text, cents] : cases)
        EXPECT_EQ(parseMoney(text), cents) << text;
    // 12.000 could be read as twelve or as twelve thousand, so it is refused. 1000000000 is
    // 100,000,000,000 cents, one above maximumCents, and the last number would overflow 64 bits.
    for (const char* text :
         {"12.000", "1,234.56", "1.2.3", "1.2,3", "abc", ",", "1e3", "1000000000", "99999999999999999999"})
        EXPECT_EQ(messageOf<FormatError>([&] { parseMoney(text); }), "Tutar geçersiz.") << text;

    // The strict reader returns nullopt instead of throwing, and takes neither zero nor a sign,
    // grouping, a third decimal or a bare trailing comma.
    EXPECT_EQ(strictPositiveCents("12,5"), 1250);
    for (const char* text : {"0,00", "1.234,56", "12,345", "-1", "12,"})
        EXPECT_EQ(strictPositiveCents(text), std::nullopt) << text;
}

TEST(Money, IsShownInEachStyle) {
    EXPECT_EQ(money(5), "0,05 TL");
    EXPECT_EQ(money(125000), "1250,00 TL");
    EXPECT_EQ(money(123456789, MoneyStyle::Grouped), "1.234.567,89 TL");
    EXPECT_EQ(money(-15005, MoneyStyle::Grouped), "-150,05 TL");
    EXPECT_EQ(moneyInput(-250, MoneyStyle::Point), "-2.50");
    // Short drops a second decimal that is zero but keeps the first: 1500 gives 15.0, 125050 gives
    // 1250.5.
    EXPECT_EQ(money(1500, MoneyStyle::Short), "15.0 TL");
    EXPECT_EQ(money(12345, MoneyStyle::Short), "123.45 TL");
    EXPECT_EQ(money(125050, MoneyStyle::Short), "1250.5 TL");
    EXPECT_EQ(money(0, MoneyStyle::Short), "0.0 TL");
}

TEST(Crypto, AgreesWithThePublishedVectors) {
    // RFC 7914, section 11
    EXPECT_EQ(crypto::pbkdf2("passwd", "salt", 1, 64).toHex(),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(crypto::pbkdf2("Password", "NaCl", 80000).toHex(),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
    // RFC 4231, test case 2
    EXPECT_EQ(crypto::hmacSha256("Jefe", "what do ya want for nothing?").toHex(),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Crypto, NoticesEveryChangedByteOfASealedValue) {
    const QByteArray key = crypto::randomBytes(32);
    const QByteArray sealed = crypto::encrypt(key, "gizli");
    EXPECT_EQ(crypto::decrypt(key, sealed), "gizli");
    // Flips the lowest bit of one byte at a time and also cuts the value at each length from zero
    // up, so no part of it, wherever it lies, can go unchecked.
    for (qsizetype index = 0; index < sealed.size(); ++index) {
        QByteArray changed = sealed;
        changed[index] = static_cast<char>(changed[index] ^ 1);
        EXPECT_EQ(crypto::decrypt(key, changed), std::nullopt);
        EXPECT_EQ(crypto::decrypt(key, sealed.left(index)), std::nullopt);
    }
}

TEST(JsonValues, SurviveHostileInput) {
    // Nesting this deep has to be refused, since a parser that recurses per level could exhaust
    // the stack.
    EXPECT_FALSE(tryParseJson(QByteArray(100'000, '[') + QByteArray(100'000, ']')));
    EXPECT_FALSE(tryParseJson("\"\xff\""));
    // The brackets stand inside a string, after an escaped quote; a depth count that took that
    // quote for the string's end would see 100 levels.
    EXPECT_TRUE(tryParseJson("\"\\\"" + QByteArray(100, '[') + '"'));
    EXPECT_EQ(toJsonText(Json("a\xff")), "\"a\uFFFD\"");
    EXPECT_EQ(integerOf(Json(-7.9)), -7);
    for (const char* text : {"1e300", "18446744073709551615", "\"x\"", "[]", "null"})
        EXPECT_EQ(integerOf(*tryParseJson(text)), std::nullopt) << text;
}

TEST(JsonValues, ARequestsListsAreBoundedBeforeTheTreeIsBuilt) {
    const auto list = [](int items, const QByteArray& item) {
        return '[' + QByteArray(item + ',').repeated(items - 1) + item + ']';
    };
    EXPECT_TRUE(tryParseJson(list(10'000, "{}"), requestJsonLimits));
    EXPECT_FALSE(tryParseJson(list(10'001, "{}"), requestJsonLimits));
    // Past the limit the search gives no key, although the first object already repeats one.
    EXPECT_FALSE(repeatedKeyOf(list(10'001, R"({"a":0,"a":0})"), requestJsonLimits));
    // Lists that are each short enough may not add up to more values than a request needs.
    EXPECT_FALSE(tryParseJson(list(60, list(1000, "0")), requestJsonLimits));
    // 40 lists of 1000 make 40,000 values and pass where 60,000 did not. The brackets and commas
    // inside the strings must not count.
    EXPECT_TRUE(tryParseJson(list(40, list(1000, "\"[,{\"")), requestJsonLimits));
    // What the server answers its own clients may be longer.
    EXPECT_TRUE(tryParseJson(list(100'000, "{}")));
}

TEST(JsonValues, TellAKeyGivenTwiceInTheSameObjectOnly) {
    EXPECT_EQ(repeatedKeyOf(R"({"a":1,"b":{"a":2},"c":[{"a":3},{"a":4}]})"), std::nullopt);
    EXPECT_EQ(repeatedKeyOf(R"({"a":1,"b":2,"a":3})"), "a");
    // After the inner object closes, the search must still know the keys of the outer one.
    EXPECT_EQ(repeatedKeyOf(R"({"r":[{"s":1,"t":{},"s":2}]})"), "s");
    // An unfinished text still reports a repeat met before its end.
    EXPECT_EQ(repeatedKeyOf(R"({"a":1,"a")"), "a");
    EXPECT_EQ(repeatedKeyOf("[1,"), std::nullopt);
}

TEST(Texts, KeepHiddenCharactersAndOverlongTextOutOfAField) {
    // At most 5 characters on one line; the second rule allows 10, with line breaks and tabs.
    const TextRule line = {5};
    const TextRule lines = {10, true};
    const std::tuple<QString, TextRule, TextFault> cases[] = {
        {"Ayşe", line, TextFault::None},
        {"Ayşe12", line, TextFault::TooLong},
        {"Ali" + QString(QChar(0)), line, TextFault::HiddenCharacter},
        {"A\u0007", line, TextFault::HiddenCharacter},
        {"A\u001b[", line, TextFault::HiddenCharacter},
        {"A\u0085", line, TextFault::HiddenCharacter},
        {"\u202eAli", line, TextFault::HiddenCharacter},
        {"\u2067Ali", line, TextFault::HiddenCharacter},
        {"Ali\u200f", line, TextFault::HiddenCharacter},
        {"\u200eAli", line, TextFault::HiddenCharacter},
        {"A\u061cB", lines, TextFault::HiddenCharacter},
        {"A\r\nB", line, TextFault::HiddenCharacter},
        {"A\r\nB\tC", lines, TextFault::None},
        {"A\u2028B", lines, TextFault::HiddenCharacter},
        {"A" + QString(QChar(0)) + "B", lines, TextFault::HiddenCharacter},
        // Shown as nothing: refused on a line, which names something, and taken in a note, where a joiner
        // or a variation selector may belong to a word or a sign.
        {"Al\u200bi", line, TextFault::InvisibleCharacter},
        {"A\ufeffli", line, TextFault::InvisibleCharacter},
        {"A\u00adB", line, TextFault::InvisibleCharacter},
        {"A\u180eB", line, TextFault::InvisibleCharacter},
        {"\u3164", line, TextFault::InvisibleCharacter},
        {"A\U000e0041", line, TextFault::InvisibleCharacter},
        {"A\u2764\ufe0f", line, TextFault::InvisibleCharacter},
        {"A\u200dB\ufe0f", lines, TextFault::None},
    };
    for (const auto& [text, rule, fault] : cases)
        EXPECT_EQ(textFault(text, rule), fault) << text;
    EXPECT_EQ(composed("Ays\u0327e"), "Ayşe");
}

TEST(TimeLimit, EndsTheWaitButNotTheWork) {
    EXPECT_EQ(messageOf([] { runWithTimeLimit(20s, [] { throw StateError("Olmadı."); }); }), "Olmadı.");

    // The work outlives the call that gave up on it, so both promises are shared with it rather
    // than owned by this scope alone.
    const auto release = std::make_shared<std::promise<void>>();
    const auto finished = std::make_shared<std::promise<void>>();
    const auto slowWork = [release, finished] {
        release->get_future().wait();
        finished->set_value();
    };
    // The work is blocked until release is set, so the limit of 10 ms must run out first.
    EXPECT_THROW(runWithTimeLimit(10ms, slowWork), TimeoutError);
    release->set_value();
    EXPECT_EQ(finished->get_future().wait_for(20s), std::future_status::ready);
}

} // namespace
} // namespace merovia::test
