#pragma once

#include "core/security/repository.h"

namespace merovia {

struct SecurityAudit {
    AuditIntegrityResult integrity;
    QString dataFolder;
    QString databaseFile;
};

/// Checks the audit trail for those who manage the system.
class SecurityAuditRepository : public Repository {
public:
    using Repository::Repository;

    SecurityAudit check() const;
};

} // namespace merovia
