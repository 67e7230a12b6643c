#pragma once

#include "base/json.h"
#include "core/security/app_user.h"

namespace merovia {

/// The user of a teacher who signed in with code and PIN, and so has no account.
AppUser teacherUser(Id staffId, const QString& firstName, const QString& lastName);

bool isTeacherSession(const AppUser& user);

/// The staff member whose classes are all that a teacher may see; none for the other roles. An account with
/// the teacher's role gets an id that no staff member has.
std::optional<Id> classTeacherOf(const AppUser& user);

/// Whether an account with that role may sign in to the server.
bool canUseRemote(const QString& role);

/// What a client is told of its user.
Json safeUser(const AppUser& user);

} // namespace merovia
