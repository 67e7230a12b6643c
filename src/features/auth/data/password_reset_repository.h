#pragma once

#include "core/security/repository.h"

namespace merovia {

struct PasswordResetRequestInfo {
    QString username;
    QString requestCode;
    Timestamp expiresAt; ///< local time
    QString contactHint;
};

struct PasswordResetApplyResult {
    QString username;
};

/// Recovers an account without a local administrator: the user sends a request code to the support and
/// applies the signed answer. It needs no session, because the signature is the proof.
class PasswordResetRepository : public Repository {
public:
    using Repository::Repository;

    /// Finds the account by user name, e-mail or phone; a blank identifier means the only director.
    PasswordResetRequestInfo createRequest(const QString& identifier) const;

    /// Whether the mail program was started with a message that holds the request.
    static bool openSupportEmail(const PasswordResetRequestInfo& info);

    /// Gives the account the user name and the temporary password that the code carries. A code works once.
    PasswordResetApplyResult applyResponseCode(const QString& code) const;
};

} // namespace merovia
