/*
 * Checks how timed keystrokes become a PIN or a card number. The buffer joins keys by the gaps
 * between them, the guard tells a reader's keys from a person's by the same kind of gap, and the
 * classifier sorts a finished value. The three are tested apart from each other. Times are passed
 * in as plain milliseconds, so no test has to sleep and a limit can be hit exactly.
 */
#include "core/input/card_reader_input_buffer.h"
#include "core/input/reader_key_guard.h"
#include "core/input/terminal_input_classifier.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using std::chrono::milliseconds;

// One keystroke or a burst of several characters. The time counts from the start of the sequence,
// not from the key before.
struct Key {
    QString text;
    int atMs;
};

/// Feeds keys at their own times and takes the value.
std::optional<QString> typed(milliseconds gap, const std::vector<Key>& keys) {
    // A new buffer for each sequence, so that neither text nor times carry over between
    // expectations.
    CardReaderInputBuffer buffer(gap);
    for (const Key& key : keys)
        buffer.add(key.text, milliseconds(key.atMs));
    return buffer.takeIfValid();
}

TEST(CardReaderInputBuffer, GapsAreMeasuredFromTheLastAcceptedKey) {
    const milliseconds reader(120);
    // The whole value takes 300 ms, more than the limit, but no single gap exceeds it. Letters
    // keep their case.
    EXPECT_EQ(typed(reader, {{"1", 0}, {"2", 100}, {"A", 200}, {"b", 300}}), "12Ab");
    // A gap of exactly 120 ms still belongs to the value.
    EXPECT_EQ(typed(reader, {{"1", 0}, {"2", 120}, {"3", 240}, {"4", 360}}), "1234");
    // A pause of 121 ms discards what came before.
    EXPECT_EQ(typed(reader, {{"9", 0}, {"1", 121}, {"2", 130}, {"3", 140}, {"4", 150}}), "1234");
    // The last key comes 121 ms after the third, so "123" is dropped and the "4" that remains is
    // too short to be taken.
    EXPECT_EQ(typed(reader, {{"1", 0}, {"2", 10}, {"3", 20}, {"4", 141}}), std::nullopt);
    // Filtered keys neither continue nor break a value, and never refresh the time.
    EXPECT_EQ(typed(reader, {{"1", 0}, {" ", 60}, {"*", 110}, {"2", 120}, {"3", 130}, {"4", 140}}), "1234");
    // The star at 100 does not count as a key, so "2" at 200 is measured from "1" at 0; 200 ms is
    // too long and "1" is lost.
    EXPECT_EQ(typed(reader, {{"1", 0}, {"*", 100}, {"2", 200}, {"3", 210}, {"4", 220}, {"5", 230}}), "2345");
    // Letters outside ASCII are filtered out, while the underscore and the hyphen are kept and
    // count towards the four characters.
    EXPECT_EQ(typed(reader, {{"ç", 0}, {"ab_-", 5}, {"İ", 6}}), "ab_-");
    EXPECT_EQ(typed(reader, {{"1", 0}, {"2", 1}, {"3", 2}}), std::nullopt);
    // The PIN terminal waits for a person.
    EXPECT_EQ(typed(milliseconds(700), {{"1", 0}, {"2", 700}, {"3", 1400}, {"4", 2000}}), "1234");
}

TEST(CardReaderInputBuffer, BackspaceAndTakingLeaveItEmpty) {
    CardReaderInputBuffer buffer(milliseconds(120));
    buffer.add("12345", milliseconds(0));
    buffer.backspace();
    EXPECT_EQ(buffer.text(), "1234");
    // One more backspace than there are characters: the last one meets an empty buffer and must do
    // no harm.
    for (int i = 0; i < 5; ++i)
        buffer.backspace();
    EXPECT_TRUE(buffer.isEmpty());
    // Emptied by backspace, the buffer forgets the last key's time: a late key starts afresh without losing
    // itself.
    buffer.add("5", milliseconds(10000));
    // Joining "5" and "678" shows that the late key was kept and that its time was noted.
    buffer.add("678", milliseconds(10010));
    EXPECT_EQ(buffer.takeIfValid(), "5678");
    EXPECT_TRUE(buffer.isEmpty());
    buffer.add("12", milliseconds(20000));
    // A failed take empties the buffer too. Otherwise "34", 10 ms later, would complete "12" to a
    // valid "1234".
    EXPECT_EQ(buffer.takeIfValid(), std::nullopt);
    buffer.add("34", milliseconds(20010));
    EXPECT_EQ(buffer.takeIfValid(), std::nullopt) << "a dropped value must not be taken up again";
}

TEST(CardReaderInputBuffer, AReadThatBeganWhileTheLastWasHandledIsLostWhole) {
    struct Case {
        const char* what;
        std::vector<Key> whileBusy; ///< an empty text stands for Enter
        std::vector<Key> afterwards;
        std::optional<QString> taken;
    };
    // In the first case "56" is itself lost but must still refresh the time: "78" at 170 is 140 ms
    // after "34" yet only 120 ms after "56", so it belongs to the same lost number.
    const std::vector<Case> cases = {
        {"the rest of the number", {{"0012", 0}, {"34", 30}}, {{"56", 50}, {"78", 170}}, std::nullopt},
        {"a pause begins a new value", {{"0012", 0}}, {{"5678", 121}}, "5678"},
        {"its Enter came while busy", {{"0012", 0}, {"", 10}}, {{"5678", 20}}, "5678"},
        {"a key without a reader character loses nothing", {{" ", 0}}, {{"5678", 10}}, "5678"},
    };
    for (const Case& testCase : cases) {
        CardReaderInputBuffer buffer(milliseconds(120));
        for (const Key& key : testCase.whileBusy) {
            if (key.text.isEmpty())
                buffer.endValue();
            else
                buffer.loseKey(key.text, milliseconds(key.atMs));
        }
        // As the screen does when the read it was busy with has ended.
        buffer.reset();
        for (const Key& key : testCase.afterwards)
            buffer.add(key.text, milliseconds(key.atMs));
        EXPECT_EQ(buffer.takeIfValid(), testCase.taken) << testCase.what;
        // In the first case this comes 10 ms after a lost key, well inside the gap. It is accepted
        // only because the take before it also ended the lost value.
        buffer.add("9F3E2A17", milliseconds(180));
        EXPECT_EQ(buffer.takeIfValid(), "9F3E2A17") << testCase.what << ": the next read after an Enter";
    }
}

// A reader is recognised at the fourth key in a row whose gaps are at most 120 ms. The three keys
// before it have by then been judged a person's, since nothing yet told them apart. Enter closes
// the run, so a key 12 ms after it starts again as a person's. For the quick person, the 121 ms
// between 90 and 211 break the run before it reaches four.
TEST(ReaderKeyGuard, TellsAReadersKeysFromAPersonsByTheReadersKeyGap) {
    using Verdict = ReaderKeyGuard::Verdict;
    constexpr Verdict person = Verdict::person;
    constexpr Verdict found = Verdict::readerFound;
    constexpr Verdict goesOn = Verdict::readerGoesOn;
    struct Case {
        const char* what;
        std::vector<Key> keys; ///< an empty text stands for Enter
        std::vector<Verdict> verdicts;
    };
    const std::vector<Case> cases = {
        {"a person's PIN",
         {{"8", 0}, {"4", 300}, {"1", 650}, {"3", 900}, {"", 1100}},
         {person, person, person, person, person}},
        {"a quick person pauses somewhere",
         {{"8", 0}, {"4", 90}, {"1", 211}, {"3", 300}},
         {person, person, person, person}},
        {"a card whose number begins with a PIN",
         {{"8", 0}, {"4", 12}, {"1", 24}, {"3", 36}, {"5", 48}, {"7", 60}, {"", 72}, {"2", 84}},
         {person, person, person, found, goesOn, goesOn, goesOn, person}},
        {"a slow reader, at the key gap",
         {{"0", 0}, {"0", 120}, {"0", 240}, {"4", 360}, {"0", 480}, {"", 600}},
         {person, person, person, found, goesOn, goesOn}},
        {"letters count as a reader's",
         {{"A", 0}, {"1", 8}, {"2", 16}, {"B", 24}},
         {person, person, person, found}},
        {"a read without Enter ends at a pause",
         {{"1", 0}, {"2", 10}, {"3", 20}, {"4", 30}, {"5", 40}, {"6", 161}, {"7", 500}},
         {person, person, person, found, goesOn, person, person}},
        {"a key without a reader character is left alone",
         {{"1", 0}, {"2", 10}, {"3", 20}, {"4", 30}, {" ", 35}},
         {person, person, person, found, person}},
    };
    for (const Case& testCase : cases) {
        // The guard remembers the run between calls, so each case needs its own.
        ReaderKeyGuard guard;
        std::vector<Verdict> verdicts;
        for (const Key& key : testCase.keys)
            verdicts.push_back(guard.judge(key.text, key.text.isEmpty(), milliseconds(key.atMs)));
        EXPECT_EQ(verdicts, testCase.verdicts) << testCase.what;
    }
}

// A PIN takes three things: the PIN terminal, exactly four characters after trimming, and digits
// alone. "12a4" has the length but not the digits and remains a card. The result carries the
// trimmed text.
TEST(TerminalInputClassifier, OnlyThePinTerminalReadsFourDigitsAsAPin) {
    using Kind = TerminalInputKind;
    const std::vector<std::tuple<QString, bool, TerminalInput>> cases = {
        {"1234", false, {Kind::card, "1234"}},
        {"1234", true, {Kind::pin, "1234"}},
        {" 1234 ", true, {Kind::pin, "1234"}},
        {"12345", true, {Kind::card, "12345"}},
        {"9876543210", true, {Kind::card, "9876543210"}},
        {"A12B3456", true, {Kind::card, "A12B3456"}},
        {"12a4", true, {Kind::card, "12a4"}},
    };
    for (const auto& [value, pinTerminal, expected] : cases)
        EXPECT_EQ(TerminalInputClassifier::classify(value, pinTerminal), expected) << value << pinTerminal;
}

} // namespace
} // namespace merovia::test
