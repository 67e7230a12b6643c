/*
 * Reads and writes settings as rows of one table in the shared database.
 */
#include "core/settings/system_settings.h"

#include "data/database/database_service.h"

namespace merovia {

OptionalText SystemSettings::read(const QString& key) {
    return DatabaseService::instance().database().text(
        "SELECT setting_value FROM system_settings WHERE setting_key = ?", {key});
}

// REPLACE puts a new row in place of the old one, so nothing of the old row is kept.
void SystemSettings::write(const QString& key, const QString& value, const Timestamp& time) {
    DatabaseService::instance().database().execute(
        "INSERT OR REPLACE INTO system_settings (setting_key, setting_value, updated_at) VALUES (?, ?, ?)",
        {key, value, time});
}

} // namespace merovia
