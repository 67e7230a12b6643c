#pragma once

#include "base/json.h"

#include <random>

namespace merovia::test {

/// How often a fault test repeats: `shortRun`, times MEROVIA_FAULT_FACTOR for a long run.
int rounds(int shortRun);

/// Random choices and damage. The same MEROVIA_FAULT_SEED gives the same sequence.
class Chance {
public:
    Chance();

    /// From 0 to `limit` - 1.
    int below(qsizetype limit);

    template <typename List>
    auto oneOf(const List& list) {
        return list[below(std::ssize(list))];
    }

    /// The bytes with a few of them changed, dropped, repeated or replaced by something troublesome.
    QByteArray damage(QByteArray bytes);

    /// The value with a few members, at any depth, removed or replaced by something troublesome.
    Json damage(Json value);

private:
    void damageOnePlace(Json& value);

    std::mt19937 engine_;
};

} // namespace merovia::test
