/*
 * Keeps the signed-in user behind a mutex, with a generation number that lets a Pin tie a thread's
 * work to one sign-in.
 */
#include "core/security/session_context.h"

namespace merovia {
namespace {

thread_local std::optional<quint64> pinnedGeneration;

} // namespace

SessionContext& SessionContext::instance() {
    static SessionContext session(std::nullopt);
    return session;
}

void SessionContext::start(AppUser user) {
    const std::lock_guard lock(mutex_);
    // Storing the same account again, say after an edit, keeps the generation, so pinned work goes
    // on.
    if (!user_ || user_->id != user.id)
        ++generation_;
    user_ = std::move(user);
}

void SessionContext::clear() {
    const std::lock_guard lock(mutex_);
    ++generation_;
    user_.reset();
}

std::optional<AppUser> SessionContext::currentUser() const {
    const std::lock_guard lock(mutex_);
    // Pinned at 4, a thread sees no user after clear makes it 5 or a new start makes it 6.
    // Sessions from forUser ignore pins.
    const bool hasMovedOn = this == &instance() && pinnedGeneration && *pinnedGeneration != generation_;
    return hasMovedOn ? std::nullopt : user_;
}

quint64 SessionContext::generation() const {
    const std::lock_guard lock(mutex_);
    return generation_;
}

SessionContext::Pin::Pin(quint64 generation) {
    pinnedGeneration = generation;
}

SessionContext::Pin::~Pin() {
    pinnedGeneration.reset();
}

} // namespace merovia
