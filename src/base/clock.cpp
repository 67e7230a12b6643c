#include "base/clock.h"

#include <mutex>

namespace merovia {
namespace {

std::mutex sourceMutex;
std::function<Timestamp()> replacedSource;
std::function<Timestamp::Duration()> replacedElapsedSource;

} // namespace

void Clock::replace(std::function<Timestamp()> source) {
    const std::lock_guard lock(sourceMutex);
    replacedSource = std::move(source);
}

void Clock::replaceElapsed(std::function<Timestamp::Duration()> source) {
    const std::lock_guard lock(sourceMutex);
    replacedElapsedSource = std::move(source);
}

Timestamp Clock::read() {
    if (const std::lock_guard lock(sourceMutex); replacedSource)
        return replacedSource();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Timestamp::fromEpoch(std::chrono::floor<Timestamp::Duration>(sinceEpoch));
}

Timestamp::Duration Clock::elapsed() {
    if (const std::lock_guard lock(sourceMutex); replacedElapsedSource)
        return replacedElapsedSource();
    return std::chrono::floor<Timestamp::Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace merovia
