#pragma once

#include "features/calls/domain/card_read_result.h"

#include <mutex>

namespace merovia {

/// Turns one read at the desk into a call: finds the pupil by card or PIN, ignores the same read coming again
/// within a few seconds, and opens the call, or the calls of the whole family for a family PIN. Every
/// expected outcome is a result with its message; a database failure is thrown.
///
/// One lives with each call terminal screen and forgets its last read with it. Its operations are slow (a PIN
/// costs a deliberate hash) and run on a worker.
class CallService {
public:
    static constexpr auto repeatWindow = std::chrono::seconds(4);

    CardReadResult processCard(const QString& rawValue);
    CardReadResult processPin(const QString& pin);

    /// "31 saniye", "6 dakika": how long a lock that ends at `lockedUntil` still holds at `now`.
    static QString remainingLockText(const Timestamp& now, const Timestamp& lockedUntil);

private:
    /// Whether the read repeats the last accepted one; a read that does not becomes the last accepted one.
    /// The window is time that has passed, so a wall clock set forward or back neither shortens nor
    /// lengthens it.
    bool isRepeat(const QString& key);

    CardReadResult familyCall(const Student& student, const Timestamp& readAt) const;

    std::mutex mutex_;
    QString lastKey_;
    Timestamp::Duration lastReadElapsed_{}; ///< on Clock::elapsed
};

} // namespace merovia
