#pragma once

#include "features/remote/data/client_store.h"
#include "features/remote/services/remote_api.h"

// The steps from an address to a session. Each waits for the network, so it belongs on a worker.

namespace merovia {

/// All that a client needs to show its first screen after signing in.
struct SignedIn {
    ServerLink link;
    RemoteUser user;
    std::vector<RemoteStudent> students;
    std::vector<RemoteCall> calls;
    std::vector<RemoteMessage> messages;
};

/// Whether the call computer answers at that address. One that does is remembered; when nothing answers
/// there, the remembered address is forgotten.
bool knownServerIsReady(const QString& server);

/// Looks for the call computer in the school's network, and remembers where it is.
OptionalText findServer();

/// Remembers the code and PIN that the server accepts, and that it has refused the remembered ones.
SignedIn signInAsTeacher(const QString& server, const TeacherCredentials& credentials);

SignedIn signInAsManager(const QString& server, const QString& username, const QString& password);

/// What the sign-in form says about a failure.
QString connectionErrorMessage(const Failure& failure);

} // namespace merovia
