#pragma once

#include "core/input/card_reader_input_buffer.h"

class QKeyEvent;

namespace merovia {

/// Keeps a card reader's keys out of the places where only a person types: the PIN dialog's field and the
/// screens that lie over the call screen. Card and PIN are both digits; only the time between the keys tells
/// them apart. Keys that follow each other within the reader's key gap and make up a value that the call
/// screen would take are a reader's, whatever screen has the keyboard, and the read is dropped whole: the
/// key that shows it, and every later key of it up to its Enter or the next pause. A person typing a PIN
/// pauses longer between keys and is never held up.
class ReaderKeyGuard {
public:
    enum class Verdict {
        person,       ///< the key goes on
        readerFound,  ///< this key shows a reader's read: what the read has already typed is to be undone
        readerGoesOn, ///< a later key of that read
    };

    ReaderKeyGuard();

    /// Judges one key press by its text and its own time stamp. A key without a reader character, other
    /// than Enter, is a person's.
    Verdict judge(const QKeyEvent& event);
    Verdict judge(const QString& text, bool isEnter, CardReaderInputBuffer::KeyTime time);

    /// Forgets the keys so far.
    void reset();

private:
    CardReaderInputBuffer run_;
};

} // namespace merovia
