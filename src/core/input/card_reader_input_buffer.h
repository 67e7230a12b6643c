#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace merovia {

/// Collects the keys that a keyboard-like card reader types into one value. A reader types a whole number
/// within a few milliseconds, so a longer pause between two keys means a person started a new value.
///
/// Key times are the key events' own timestamps, not the time at which the event loop got round to them, so
/// that a slow frame cannot split one number into two.
class CardReaderInputBuffer {
public:
    using KeyTime = std::chrono::milliseconds;

    static constexpr int defaultMinimumLength = 4;

    /// The longest pause between two keys of a card reader. A person typing pauses longer.
    static constexpr std::chrono::milliseconds readerKeyGap{120};

    /// The longest pause within one value: on the PIN terminal a person types a PIN at human speed, elsewhere
    /// only a reader types.
    static constexpr std::chrono::milliseconds maximumKeyGapFor(bool isPinTerminal) {
        return isPinTerminal ? std::chrono::milliseconds(700) : readerKeyGap;
    }

    /// The characters of a key's text that a value keeps: ASCII letters, digits, "_" and "-".
    static QString readerCharactersOf(const QString& text);

    explicit CardReaderInputBuffer(std::chrono::milliseconds maximumKeyGap,
                                   int minimumLength = defaultMinimumLength);

    /// Appends one key's text, keeping only ASCII letters, digits, "_" and "-". A key that leaves nothing
    /// changes nothing, not even the time from which the next gap is measured.
    void add(const QString& text, KeyTime time);

    /// Takes a key that came while the previous read was still being handled. The read that this key belongs
    /// to is lost whole: its later keys are lost too, up to its Enter (`endValue` or `takeIfValid`) or the
    /// first key after a pause longer than the key gap, which begins a new value. A key that holds no reader
    /// character is passed over, as `add` passes it over.
    void loseKey(const QString& text, KeyTime time);

    /// Enter arrived while nothing could be taken: a lost read ends here.
    void endValue();

    void backspace();

    /// Empties the buffer. The end of a lost read is still awaited: a reader does not stop typing because the
    /// screen has become ready again.
    void reset();

    /// The collected value when it is long enough; the buffer is empty afterwards either way, and a lost read
    /// has ended.
    std::optional<QString> takeIfValid();

    QString text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    /// A lost read has not ended yet: its keys are still passed over.
    bool isLosingRead() const { return lastLostKeyTime_.has_value(); }
    std::chrono::milliseconds maximumKeyGap() const { return maximumKeyGap_; }

private:
    std::chrono::milliseconds maximumKeyGap_;
    int minimumLength_;
    QString text_;
    std::optional<KeyTime> lastKeyTime_;
    std::optional<KeyTime> lastLostKeyTime_;
};

} // namespace merovia
