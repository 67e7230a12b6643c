/*
 * Maps random bearer tokens to sign-ins, each with an end time, under one mutex. A token from open
 * is looked up with find until its lifetime runs out or close or clear drops it; removeExpired
 * frees the entries that have run out.
 */
#include "features/server/domain/remote_sessions.h"

#include "base/clock.h"
#include "base/crypto.h"

namespace merovia {
namespace {

// 32 random bytes give 43 characters without padding, and the URL alphabet keeps '+' and '/' out
// of the token.
QString randomToken() {
    return QString::fromLatin1(
        crypto::randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

QString RemoteSessions::open(const RemoteSignIn& signIn) {
    const QString token = randomToken();
    const std::lock_guard lock(mutex_);
    sessions_[token] = {signIn, Clock::nowUtc() + lifetime};
    return token;
}

std::optional<RemoteSignIn> RemoteSessions::find(const QString& token) const {
    const std::lock_guard lock(mutex_);
    const auto found = sessions_.find(token);
    // A session that ends at this very moment still counts; removeExpired compares the same way,
    // so it drops no session that find would still accept.
    if (found == sessions_.end() || found->second.expiresAt < Clock::nowUtc())
        return std::nullopt;
    // The caller gets a copy, which stays usable after the lock is released and the session is
    // closed.
    return found->second.signIn;
}

void RemoteSessions::refresh(const QString& token) {
    const std::lock_guard lock(mutex_);
    if (const auto found = sessions_.find(token); found != sessions_.end())
        found->second.expiresAt = Clock::nowUtc() + lifetime;
}

void RemoteSessions::close(const QString& token) {
    const std::lock_guard lock(mutex_);
    sessions_.erase(token);
}

void RemoteSessions::removeExpired() {
    const Timestamp now = Clock::nowUtc();
    const std::lock_guard lock(mutex_);
    std::erase_if(sessions_, [&now](const auto& entry) { return entry.second.expiresAt < now; });
}

void RemoteSessions::clear() {
    const std::lock_guard lock(mutex_);
    sessions_.clear();
}

} // namespace merovia
