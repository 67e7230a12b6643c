#pragma once

#include "base/timestamp.h"

#include <functional>

namespace merovia {

/// The program's one source of the time of day, and of the time that has passed.
class Clock {
public:
    static Timestamp now() { return read().toLocal(); }
    static Timestamp nowUtc() { return read().toUtc(); }
    static QDate today() { return now().date(); }

    /// A reading of a clock that only runs forward, from some fixed moment: the time between two readings is
    /// the time that passed, whatever the wall clock was set to meanwhile. Never a time of day.
    static Timestamp::Duration elapsed();

    /// Lets a test decide what time it is. An empty function brings the system clock back.
    static void replace(std::function<Timestamp()> source);

    /// The same for the clock that only runs forward.
    static void replaceElapsed(std::function<Timestamp::Duration()> source);

private:
    static Timestamp read();
};

} // namespace merovia
