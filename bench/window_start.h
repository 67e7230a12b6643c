#pragma once

#include "bench/measures.h"

namespace merovia::bench {

struct WindowStart {
    Samples program;     ///< the call screen on a new database, from start to its window on the display
    Samples emptyWindow; ///< a bare toolkit window, the floor of the same measure
};

/// Starts the program beside this one (`tavrin` in the folder of `benchProgram`) and the empty window several
/// times, each with a new data root, and times each until its window is mapped on the display.
WindowStart timeWindowStart(const QString& benchProgram);

/// The same for the Windows program and its empty window under Wine, from the folders that
/// scripts/build-windows fills; empty samples when they are not built.
WindowStart timeWindowStartUnderWine(const QString& programFolder, const QString& buildFolder);

} // namespace merovia::bench
