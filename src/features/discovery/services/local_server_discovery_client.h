#pragma once

#include "base/text.h"

#include <chrono>

namespace merovia {

/// Finds the call computer in the school's network. It waits for the network, so it belongs on a worker.
class LocalServerDiscoveryClient {
public:
    /// "host:8787" of the server: by a broadcast that may take `timeout`, else by a scan. Never throws.
    static OptionalText discover(std::chrono::milliseconds timeout);

    /// The broadcast alone.
    static OptionalText askByBroadcast(std::chrono::milliseconds timeout);
};

} // namespace merovia
