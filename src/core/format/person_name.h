#pragma once

#include "base/text.h"

namespace merovia {

/// Begins each word with a capital as Turkish writes it, and leaves the other letters as they are.
inline QString capitalizeWords(QString text) {
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (index == 0 || text[index - 1].isSpace())
            text.replace(index, 1, turkishUpper(text.mid(index, 1)));
    }
    return text;
}

} // namespace merovia
