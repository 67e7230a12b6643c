#pragma once

#include "bench/measures.h"

#include <QString>

#include <functional>
#include <vector>

namespace merovia::bench {

/// A pupil as the desk is asked for it: by card or PIN, and the name that it must then show.
struct DeskPupil {
    QString value;
    QString name;
};

/// How long the reads took, from the key that ended each to the pupil's name painted on the card.
struct DeskReadTimings {
    Samples reads;
    int missed = 0; ///< reads whose name was never painted
    Samples grab;   ///< under Wine: how long one look at the screen took, the grain of `reads`
};

/// Reads the cards of `pupils` in turn on the call screen in a 1280×720 window, `reads` times: the number's
/// keys as a reader types them, each with its own time, then Enter. Each read opens a call, which is closed
/// through the database once the read has settled, so that no pupil is ever a repeat.
DeskReadTimings timeCardReads(const std::vector<DeskPupil>& pupils, int reads);

/// Likewise with PINs tapped on the pad of the PIN terminal, timed from the fourth digit. `betweenReads` runs
/// after each read has settled, for a floor taken under the same conditions.
DeskReadTimings timePinReads(const std::vector<DeskPupil>& pupils, int reads,
                             const std::function<void()>& betweenReads = {});

} // namespace merovia::bench
