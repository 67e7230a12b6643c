#pragma once

#include <chrono>
#include <functional>

namespace merovia {

/// Runs `work` on a thread of its own and waits for it, passing on what it throws. After `limit` the wait
/// ends with TimeoutError but the work goes on, so it must own everything it touches.
void runWithTimeLimit(std::chrono::milliseconds limit, std::function<void()> work);

} // namespace merovia
