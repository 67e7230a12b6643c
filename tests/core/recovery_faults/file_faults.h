#pragma once

#include <functional>

namespace merovia::test {

enum class Fault {
    FailOnce,
    FailFromThenOn, ///< as a disk that is full or gone
    Kill,
};

/// Runs `work` in a forked process whose Nth file operation meets the fault, be it ours, the toolkit's or
/// SQLite's. False when the work needed fewer operations.
bool runWithFault(Fault fault, int operation, const std::function<void()>& work);

} // namespace merovia::test
