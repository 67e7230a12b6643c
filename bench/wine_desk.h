#pragma once

#include "bench/desk_reads.h"

namespace merovia::bench {

/// Starts the Windows call screen under Wine on the benchmark's data root, full screen on the display, and
/// reads the first `reads` of `pupils` once each, as a reader types them, through the display's keyboard.
/// Each read is timed from its Enter to the first change of the screen, grabbed again and again. With no
/// Windows program, no samples.
DeskReadTimings timeCardReadsUnderWine(const QString& programFolder, const std::vector<DeskPupil>& pupils,
                                       int reads);

} // namespace merovia::bench
