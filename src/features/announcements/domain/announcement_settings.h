#pragma once

namespace merovia {

/// How the call computer reads a called pupil's sentence aloud.
struct AnnouncementSettings {
    static constexpr int minimumVolume = 0;
    static constexpr int maximumVolume = 100;
    static constexpr int minimumRate = -5;
    static constexpr int maximumRate = 5;
    static constexpr int minimumRepeatCount = 1;
    static constexpr int maximumRepeatCount = 3;

    bool enabled = true;
    int volume = 85;
    int rate = 0; ///< 0 is the normal speed
    int repeatCount = 1;

    /// Every number within its bounds.
    AnnouncementSettings clamped() const;

    bool operator==(const AnnouncementSettings&) const = default;
};

} // namespace merovia
