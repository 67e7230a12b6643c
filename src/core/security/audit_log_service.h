#pragma once

#include "core/security/session_context.h"
#include "data/database/database.h"

namespace merovia {

/// What an audit record says.
struct AuditEntry {
    QString action;
    QString category;
    QString details;
    OptionalText actorUsername;         ///< the session's user when not given, else "SYSTEM"
    std::optional<Timestamp> createdAt; ///< now when not given
};

struct AuditIntegrityResult {
    bool isValid = true;
    int verifiedCount = 0;
    int legacyCount = 0;
    std::optional<Id> firstBrokenId;
    QString message;
};

/// The only writer of the audit trail. Each record hashes its content together with the record before it, so
/// a later change or removal breaks the chain.
class AuditLogService {
public:
    /// The texts of a stored record that its hash covers.
    struct HashedContent {
        QString previousHash;
        QString category;
        QString action;
        QString details;
        QString actorUsername;
        QString createdAt;
    };

    explicit AuditLogService(const SessionContext& session = SessionContext::instance())
        : session_(&session) {}

    /// Joins the caller's transaction, or takes one of its own so that two writers cannot fork the chain.
    Id write(Database& database, const AuditEntry& entry) const;

    static QString calculateHash(const HashedContent& content);
    static AuditIntegrityResult verify(Database& database);

private:
    const SessionContext* session_;
};

} // namespace merovia
