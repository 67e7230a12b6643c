#pragma once

#include "base/timestamp.h"

namespace merovia {

/// Whether, in which hours and with a sound a client announces calls.
struct CallNotificationSettings {
    static constexpr int minutesPerDay = 24 * 60;

    bool enabled = true;
    int startMinutes = 8 * 60; ///< the first minute of the day that is included
    int endMinutes = 17 * 60;  ///< the first that is not
    bool sound = true;
    bool vibration = true; ///< only kept: a PC has nothing to shake

    bool allows(const Timestamp& localTime) const {
        const int minute = localTime.time().hour() * 60 + localTime.time().minute();
        return enabled && startMinutes <= minute && minute < endMinutes;
    }

    bool hasValidWindow() const {
        return startMinutes >= 0 && startMinutes < endMinutes && endMinutes <= minutesPerDay;
    }

    bool operator==(const CallNotificationSettings&) const = default;
};

/// "08.00" for 480.
inline QString formatMinutes(int minuteOfDay) {
    return QString::asprintf("%02d.%02d", minuteOfDay / 60, minuteOfDay % 60);
}

} // namespace merovia
