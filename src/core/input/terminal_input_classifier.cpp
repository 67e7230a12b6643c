/*
 * Trims a value and sorts it by terminal and form; whatever is not a PIN, even an empty text,
 * counts as a card.
 */
#include "core/input/terminal_input_classifier.h"

#include "base/text.h"

namespace merovia {

TerminalInput TerminalInputClassifier::classify(const QString& value, bool pinTerminal) {
    const QString trimmed = value.trimmed();
    if (pinTerminal && isFourDigits(trimmed))
        return {TerminalInputKind::pin, trimmed};
    return {TerminalInputKind::card, trimmed};
}

} // namespace merovia
