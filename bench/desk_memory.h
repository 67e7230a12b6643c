#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace merovia::bench {

/// The resident memory of the desk as a process of its own, read at two counts of calls.
struct DeskMemory {
    int reads = 0;                 ///< calls that the desk opened
    int missed = 0;                ///< cards typed that opened no call
    std::optional<double> early;   ///< MiB after `earlyAt` calls
    std::optional<double> late;    ///< MiB after `lateAt` calls
    std::optional<double> highest; ///< the process's peak resident memory, MiB
    double secondsPerThousand = 0;
};

/// Starts the call screen (`tavrin --unit`, beside `benchProgram`) on the current data root and reads the
/// given cards to it by real keys through the display, one after another. Each read is awaited in the
/// database and its call closed there, so that every read opens a call. Announcements are switched off.
DeskMemory measureDeskMemory(const QString& benchProgram, const std::vector<QString>& cards, int earlyAt,
                             int lateAt);

} // namespace merovia::bench
