#pragma once

#include "core/security/password_service.h"

namespace merovia {

/// How the credential of a PIN is found: by a fast hash of it, keyed with this computer's pepper.
struct StudentPinLookupKey {
    QString pepperId;
    QString legacyLookupHash; ///< the bare keyed hash, as older credentials store it

    /// What every lookup hash made with this pepper begins with.
    QString currentPrefix() const { return prefixOf(pepperId); }
    QString lookupHash() const { return currentPrefix() + legacyLookupHash; }

    static QString prefixOf(const QString& pepperId) { return "v2:" + pepperId + ':'; }
};

/// All that is stored of a pupil's PIN.
struct PinCredential {
    StudentPinLookupKey key;
    PasswordRecord verifier;
};

} // namespace merovia
