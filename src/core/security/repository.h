#pragma once

#include "core/security/audit_log_service.h"
#include "core/security/authorization_guard.h"
#include "data/database/database_service.h"

namespace merovia {

/// What every repository stands on: the database, and the session whose rights it checks and in whose name it
/// audits. A repository is as cheap as a pointer, so it is made where it is needed.
class Repository {
public:
    explicit Repository(const SessionContext& session = SessionContext::instance()) : session_(&session) {}

protected:
    static Database& database() { return DatabaseService::instance().database(); }

    const SessionContext& session() const { return *session_; }
    AuthorizationGuard guard() const { return AuthorizationGuard(*session_); }

    /// Name the actor that the guard answered: the session may be locked by the time the record is written.
    void audit(const AuditEntry& entry) const { AuditLogService(*session_).write(database(), entry); }

private:
    const SessionContext* session_;
};

} // namespace merovia
