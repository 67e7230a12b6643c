/*
 * Verifies the audit log and reports the result together with the paths of the data folder and the
 * database file.
 */
#include "features/security/data/security_audit_repository.h"

#include "base/files.h"
#include "data/application_paths.h"

namespace merovia {

SecurityAudit SecurityAuditRepository::check() const {
    // Stands first, so that nothing is read for a caller it turns away.
    guard().requireManageSystem();
    return {
        .integrity = AuditLogService::verify(database()),
        .dataFolder = displayPath(ApplicationPaths::dataRoot()),
        .databaseFile = displayPath(ApplicationPaths::databaseFile()),
    };
}

} // namespace merovia
