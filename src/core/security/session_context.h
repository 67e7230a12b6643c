#pragma once

#include "core/security/app_user.h"

#include <mutex>

namespace merovia {

/// Who is signed in: at this window, or for one request to the server.
class SessionContext {
public:
    /// The session of this process's window.
    static SessionContext& instance();

    /// A session that nothing else shares.
    static SessionContext forUser(AppUser user) { return SessionContext(std::move(user)); }

    void start(AppUser user);
    void clear();
    std::optional<AppUser> currentUser() const;

    /// Counts the starts and ends, and so tells one sign-in from the next.
    quint64 generation() const;

    /// While it lives, the window's session is empty for this thread unless it is still the given generation.
    /// Work that outlives its sign-in can then act neither as that user nor as the next one.
    class Pin {
    public:
        explicit Pin(quint64 generation);
        ~Pin();
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;
    };

private:
    explicit SessionContext(std::optional<AppUser> user) : user_(std::move(user)) {}

    mutable std::mutex mutex_;
    std::optional<AppUser> user_;
    quint64 generation_ = 0;
};

} // namespace merovia
