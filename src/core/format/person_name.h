#pragma once

#include "base/text.h"

namespace merovia {

/// A person's name as it is shown: the first names, then the surname, and nothing blank.
inline QString fullName(const QString& firstName, const QString& lastName) {
    return joinNonBlank({firstName, lastName}, " ");
}

/// Begins each word with a capital as Turkish writes it, and leaves the other letters as they are.
inline QString capitalizeWords(QString text) {
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (index == 0 || text[index - 1].isSpace())
            text.replace(index, 1, turkishUpper(text.mid(index, 1)));
    }
    return text;
}

} // namespace merovia
