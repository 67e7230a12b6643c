#pragma once

#include <QString>

namespace merovia {

enum class TerminalInputKind { card, pin };

/// One value typed at the desk and what it is taken for.
struct TerminalInput {
    TerminalInputKind kind = TerminalInputKind::card;
    QString value;

    bool operator==(const TerminalInput&) const = default;
};

/// Tells a PIN from a card number. Only the PIN terminal reads four typed digits as a PIN; on the call screen
/// every value is a card number, because cards with four-digit numbers exist.
class TerminalInputClassifier {
public:
    static TerminalInput classify(const QString& value, bool pinTerminal);
};

} // namespace merovia
