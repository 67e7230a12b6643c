#pragma once

#include "bench/measures.h"

#include <QWidget>

#include <functional>

namespace merovia::bench {

/// How long a list screen took to show its rows, and a keystroke in its search to show the narrowed list.
struct ListTimings {
    Samples open;
    Samples filter;
    int rows = 0;
};

/// Opens the screen that `build` makes in a 1280×720 window several times, each until its rows are painted,
/// then goes to its `page` (the label of a button) if one is named, and changes its first filter once: a
/// letter typed into a search field, or the next choice of a drop-down.
ListTimings timeListScreen(const std::function<QWidget*()>& build, int rounds, const QString& page = {});

/// Runs the event loop until the condition holds or `limit` has passed.
bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

} // namespace merovia::bench
