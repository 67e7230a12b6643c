/*
 * Gathers the checks that a test runs on a database after disturbing it: SQLite's own, the audit
 * chain, and the agreement of calls with each other and with their events.
 */
#pragma once

#include "core/security/audit_log_service.h"
#include "support/test.h"

namespace merovia::test {

/// What must be true of a school's database whatever has happened to it.
inline void expectWhole(Database& database) {
    EXPECT_EQ(database.text("PRAGMA integrity_check"), "ok");
    // SQLite returns a row for each broken reference, so no row means none.
    EXPECT_FALSE(database.exists("PRAGMA foreign_key_check"));
    const AuditIntegrityResult chain = AuditLogService::verify(database);
    EXPECT_TRUE(chain.isValid) << chain.message;
    EXPECT_FALSE(database.exists(R"(
        SELECT 1 FROM calls WHERE status IN ('EKRANDA_GOSTERILDI', 'HAZIRLANIYOR')
        GROUP BY student_id HAVING COUNT(*) > 1)"))
        << "a pupil has two open calls";
    EXPECT_FALSE(database.exists(R"(
        SELECT 1 FROM calls c
        WHERE NOT EXISTS (SELECT 1 FROM call_events WHERE call_id = c.id AND event_type = c.status))"))
        << "a call lacks its event";
}

} // namespace merovia::test
