#pragma once

#include <QString>

#include <thread>

namespace merovia {

/// Answers the clients' broadcasts with the server's address, on a thread of its own.
class LocalServerDiscoveryResponder {
public:
    /// Does nothing when it runs already or the address is public. Throws StateError when the port cannot be
    /// bound.
    void start(const QString& address);

    void stop() { thread_ = {}; }

private:
    std::jthread thread_;
};

} // namespace merovia
