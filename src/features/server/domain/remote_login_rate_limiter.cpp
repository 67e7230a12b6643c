/*
 * Keeps recent attempts for all keys in one list under one mutex. A caller asks tryAttempt before
 * checking the secret and calls clear after a success; an attempt that is not cleared counts until
 * it is 600 seconds old.
 */
#include "features/server/domain/remote_login_rate_limiter.h"

#include "base/clock.h"
#include "base/crypto.h"

namespace merovia {

bool RemoteLoginRateLimiter::tryAttempt(const QString& key) {
    const QByteArray digest = crypto::sha256(key.toUtf8());
    const Timestamp now = Clock::nowUtc();
    const std::lock_guard lock(mutex_);
    std::erase_if(failures_, [&now](const Attempt& failure) { return now - failure.madeAt >= window; });
    // With a maximum of 5, the fifth attempt finds four entries and passes, while the sixth finds
    // five and is refused. A refusal adds no entry, so asking again does not prolong the block.
    if (std::ranges::count(failures_, digest, &Attempt::keyDigest) >= maxAttempts)
        return false;
    failures_.push_back({digest, now});
    return true;
}

void RemoteLoginRateLimiter::clear(const QString& key) {
    const QByteArray digest = crypto::sha256(key.toUtf8());
    const std::lock_guard lock(mutex_);
    std::erase_if(failures_, [&digest](const Attempt& failure) { return failure.keyDigest == digest; });
}

} // namespace merovia
