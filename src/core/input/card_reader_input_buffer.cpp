/*
 * Gathers key texts into one value and measures the pause from one kept key to the next. A second
 * time stamp marks a read that is being lost; while it holds, add() swallows keys instead of
 * storing them. The value and the mark are cleared separately, and takeIfValid() clears both.
 */
#include "core/input/card_reader_input_buffer.h"

namespace merovia {

namespace {

bool isReaderCharacter(QChar character) {
    const char16_t code = character.unicode();
    return (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') ||
           (code >= u'a' && code <= u'z') || code == u'_' || code == u'-';
}

} // namespace

QString CardReaderInputBuffer::readerCharactersOf(const QString& text) {
    QString kept;
    for (const QChar character : text) {
        if (isReaderCharacter(character))
            kept.append(character);
    }
    return kept;
}

CardReaderInputBuffer::CardReaderInputBuffer(std::chrono::milliseconds maximumKeyGap, int minimumLength)
    : maximumKeyGap_(maximumKeyGap), minimumLength_(minimumLength) {}

void CardReaderInputBuffer::add(const QString& text, KeyTime time) {
    const QString kept = readerCharactersOf(text);
    if (kept.isEmpty())
        return;
    if (lastLostKeyTime_) {
        if (time - *lastLostKeyTime_ <= maximumKeyGap_) {
            // Each swallowed key moves the mark, so the gap runs from key to key: with a gap of
            // 120 ms, a key lost at 0 takes those at 100 and 200 with it.
            lastLostKeyTime_ = time;
            return;
        }
        lastLostKeyTime_.reset();
    }
    if (lastKeyTime_ && time - *lastKeyTime_ > maximumKeyGap_)
        text_.clear();
    text_.append(kept);
    lastKeyTime_ = time;
}

void CardReaderInputBuffer::loseKey(const QString& text, KeyTime time) {
    if (!readerCharactersOf(text).isEmpty())
        lastLostKeyTime_ = time;
}

void CardReaderInputBuffer::endValue() {
    lastLostKeyTime_.reset();
}

void CardReaderInputBuffer::backspace() {
    if (text_.isEmpty())
        return;
    // The key time stays as it was, so the next gap is still measured from the last key added.
    text_.chop(1);
    if (text_.isEmpty())
        lastKeyTime_.reset();
}

void CardReaderInputBuffer::reset() {
    text_.clear();
    lastKeyTime_.reset();
}

std::optional<QString> CardReaderInputBuffer::takeIfValid() {
    const QString value = text_.trimmed();
    reset();
    endValue();
    if (value.size() < minimumLength_)
        return std::nullopt;
    return value;
}

} // namespace merovia
