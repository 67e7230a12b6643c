#pragma once

#include "core/security/repository.h"

namespace merovia {

/// What the database says of those who call the server.
class RemoteUserRepository : public Repository {
public:
    /// None for an unknown code, a locked teacher and a wrong PIN alike. From the fifth failure in a row,
    /// every failure locks the teacher for ten minutes.
    static std::optional<AppUser> signInTeacher(const QString& code, const QString& pin);

    /// Whether the user of a session is still what they were at login.
    static bool isStillValid(const AppUser& user);
};

} // namespace merovia
