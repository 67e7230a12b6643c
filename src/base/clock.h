#pragma once

#include "base/timestamp.h"

#include <functional>

namespace merovia {

/// The program's one source of the time of day.
class Clock {
public:
    static Timestamp now() { return read().toLocal(); }
    static Timestamp nowUtc() { return read().toUtc(); }
    static QDate today() { return now().date(); }

    /// Lets a test decide what time it is. An empty function brings the system clock back.
    static void replace(std::function<Timestamp()> source);

private:
    static Timestamp read();
};

} // namespace merovia
