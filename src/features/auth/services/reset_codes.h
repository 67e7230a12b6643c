#pragma once

#include "core/security/app_user.h"

namespace merovia {

/// A user's request to have the support reset an account.
struct ResetRequest {
    AppUser user;
    QString requestId;
    QString nonce;
    Timestamp createdAt;
    Timestamp expiresAt;

    /// A new request with random ids, valid for half an hour.
    static ResetRequest issue(const AppUser& user);

    /// "WEQREQ1." and the request as Base64url JSON.
    QString toCode() const;
};

/// What the support answers to a request.
struct ResetResponse {
    QString requestId;
    QString nonce;
    Id userId = 0;
    QString newUsername;
    QString temporaryPassword;
    Timestamp expiresAt;

    /// Reads "WEQRES1.payload.signature", ignoring white space. Throws FormatError, and StateError unless the
    /// support signed it.
    static ResetResponse fromCode(QString code);
};

} // namespace merovia
