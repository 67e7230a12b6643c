#pragma once

#include "core/security/repository.h"
#include "features/server/domain/remote_sessions.h"

namespace merovia {

/// What the database says of those who call the server.
class RemoteUserRepository : public Repository {
public:
    /// None for an unknown code, a locked teacher and a wrong PIN alike. From the fifth failure in a row,
    /// every failure locks the teacher for ten minutes.
    static std::optional<RemoteSignIn> signInTeacher(const QString& code, const QString& pin);

    /// Whether the user of a session is still what they were at login. A teacher's session, like an
    /// account's after a new password, ends with a new login code or remote PIN.
    static bool isStillValid(const RemoteSignIn& signIn);
};

} // namespace merovia
