#pragma once

#include <QString>

#include <optional>

namespace merovia {

struct OfflineSyncResult {
    int synced = 0;
    int conflicts = 0;
    int failed = 0;
    QString server;
    int skippedPupils = 0; ///< pupil entries of the snapshot that could not be read
};

/// One run of an offline management PC against the call computer: it sends the waiting events, oldest first,
/// and then takes over that computer's data. A run waits for the network, so it belongs on a worker.
class OfflineSyncService {
public:
    /// An event that fails is recorded in the outbox and the run goes on. Any other failure ends the run.
    static OfflineSyncResult syncNow(const QString& username, const QString& password);

    /// A run with the credentials of the last one that signed in. None when there are none, and from the
    /// moment the call computer has refused them: a try every minute would keep that account locked.
    static std::optional<OfflineSyncResult> syncSavedCredentials();

    static QString savedUsername();
};

} // namespace merovia
