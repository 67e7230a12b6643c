#pragma once

#include <QString>

namespace merovia {

/// The one form in which a card number is stored and looked up: no blanks, upper case.
inline QString normalizeCardUid(const QString& text) {
    return text.trimmed().remove(u' ').toUpper();
}

} // namespace merovia
