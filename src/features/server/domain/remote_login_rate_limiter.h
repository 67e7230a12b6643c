#pragma once

#include "base/timestamp.h"

#include <deque>
#include <mutex>

namespace merovia {

/// Slows the guessing of passwords and PINs: a key names one client address and one account. It also counts
/// the password-reset requests of an address. Any thread may use it.
class RemoteLoginRateLimiter {
public:
    static constexpr int maxAttempts = 5;
    static constexpr std::chrono::seconds window{600};

    /// Counts an attempt as failed before it is checked, so that guesses sent side by side gain nothing.
    /// False when the key is blocked, and then nothing is counted.
    bool tryAttempt(const QString& key);

    /// Forgets the key's failures, after a success.
    void clear(const QString& key);

private:
    struct Attempt {
        QByteArray keyDigest; ///< a stranger chooses the key, and with it its length
        Timestamp madeAt;
    };

    std::mutex mutex_;
    std::deque<Attempt> failures_;
};

} // namespace merovia
