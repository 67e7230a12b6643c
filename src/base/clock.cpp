#include "base/clock.h"

#include <mutex>

namespace merovia {
namespace {

std::mutex sourceMutex;
std::function<Timestamp()> replacedSource;

} // namespace

void Clock::replace(std::function<Timestamp()> source) {
    const std::lock_guard lock(sourceMutex);
    replacedSource = std::move(source);
}

Timestamp Clock::read() {
    if (const std::lock_guard lock(sourceMutex); replacedSource)
        return replacedSource();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Timestamp::fromEpoch(std::chrono::floor<Timestamp::Duration>(sinceEpoch));
}

} // namespace merovia
