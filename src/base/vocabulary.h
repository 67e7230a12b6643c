#pragma once

#include <QString>

#include <algorithm>
#include <vector>

namespace merovia {

/// A stored key with the label that people see for it.
struct Term {
    QString key;
    QString label;
};

/// The keys that a column may hold, in the order in which they are offered.
using Vocabulary = std::vector<Term>;

inline bool hasKey(const Vocabulary& vocabulary, const QString& key) {
    return std::ranges::find(vocabulary, key, &Term::key) != vocabulary.end();
}

/// The label of a key, or the key itself when the vocabulary does not know it.
inline QString labelOf(const Vocabulary& vocabulary, const QString& key) {
    const auto term = std::ranges::find(vocabulary, key, &Term::key);
    return term == vocabulary.end() ? key : term->label;
}

} // namespace merovia
