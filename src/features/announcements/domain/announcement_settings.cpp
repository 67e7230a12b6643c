/*
 * Brings the numbers into their bounds and leaves the switch alone: volume 120, rate -9 and repeat
 * count 0 become 100, -5 and 1.
 */
#include "features/announcements/domain/announcement_settings.h"

#include <algorithm>

namespace merovia {

AnnouncementSettings AnnouncementSettings::clamped() const {
    return {
        .enabled = enabled,
        .volume = std::clamp(volume, minimumVolume, maximumVolume),
        .rate = std::clamp(rate, minimumRate, maximumRate),
        .repeatCount = std::clamp(repeatCount, minimumRepeatCount, maximumRepeatCount),
    };
}

} // namespace merovia
