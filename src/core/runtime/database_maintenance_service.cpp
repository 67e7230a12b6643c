#include "core/runtime/database_maintenance_service.h"

#include "data/database/database_service.h"

namespace merovia {
namespace {

QStringList quickCheck(Database& database) {
    QStringList findings;
    database.forEach("PRAGMA quick_check", {}, [&findings](const Row& row) {
        findings << row.optionalText(row.firstColumn()).value_or("null");
    });
    return findings;
}

} // namespace

void DatabaseMaintenanceService::verifyIntegrity() {
    const QStringList findings = quickCheck(DatabaseService::instance().database());
    if (!isQuickCheckHealthy(findings))
        throw StateError("SQLite bütünlük kontrolü başarısız oldu. Sonuç: " + findings.join(" | "));
}

bool DatabaseMaintenanceService::isQuickCheckHealthy(const QStringList& findings) {
    const auto isOk = [](const QString& finding) { return finding.trimmed().toLower() == "ok"; };
    return !findings.isEmpty() && std::ranges::all_of(findings, isOk);
}

} // namespace merovia
