/*
 * Collects keys in a buffer set to the reader's key gap and judges them by its state. Four
 * characters without a longer pause reveal a reader, and the buffer then swallows the rest of that
 * read.
 */
#include "core/input/reader_key_guard.h"

#include <QKeyEvent>

namespace merovia {

ReaderKeyGuard::ReaderKeyGuard() : run_(CardReaderInputBuffer::readerKeyGap) {}

ReaderKeyGuard::Verdict ReaderKeyGuard::judge(const QKeyEvent& event) {
    const bool isEnter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return judge(event.text(), isEnter, CardReaderInputBuffer::KeyTime(event.timestamp()));
}

ReaderKeyGuard::Verdict ReaderKeyGuard::judge(const QString& text, bool isEnter,
                                              CardReaderInputBuffer::KeyTime time) {
    if (isEnter) {
        // Asked first, because takeIfValid() ends the lost read; its value is not needed.
        const bool endsRead = run_.isLosingRead();
        run_.takeIfValid();
        return endsRead ? Verdict::readerGoesOn : Verdict::person;
    }
    if (CardReaderInputBuffer::readerCharactersOf(text).isEmpty())
        return Verdict::person;
    // A key within the key gap of a dropped read belongs to it; one after a pause begins anew.
    run_.add(text, time);
    if (run_.isLosingRead())
        return Verdict::readerGoesOn;
    if (run_.text().size() < CardReaderInputBuffer::defaultMinimumLength)
        return Verdict::person;
    run_.reset();
    // Marks the read as lost from this key on: with keys at 0, 10, 20 and 30 ms, the fourth is
    // readerFound and one at 40 is readerGoesOn.
    run_.loseKey(text, time);
    return Verdict::readerFound;
}

void ReaderKeyGuard::reset() {
    // The buffer's own reset() would leave a lost read open; this ends it too.
    run_.takeIfValid();
}

} // namespace merovia
