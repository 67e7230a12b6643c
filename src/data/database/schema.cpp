/*
 * Brings a database file up to a wanted version by running numbered steps in order. The file's own
 * user_version records how far it has come, and the steps and that number change in one
 * transaction. Two helpers add a column or default settings without touching what is already
 * there.
 */
#include "data/database/schema.h"

#include "base/clock.h"
#include "data/database/schema_steps.h"

#include <array>

namespace merovia::schema {
namespace {

// The index is the version a step starts from: steps[0] leads from 0 to 1. A new version needs its
// step appended and `currentVersion` raised; an entry left out would be a null pointer.
constexpr std::array<void (*)(Database&), currentVersion> steps = {
    createVersion1Tables,  createVersion2Tables,  createVersion3Tables,  createVersion4Tables,
    createVersion5Tables,  createVersion6Tables,  createVersion7Tables,  createVersion8Tables,
    createVersion9Tables,  createVersion10Tables, createVersion11Tables, createVersion12Tables,
    createVersion13Tables, createVersion14Tables, createVersion15Tables, createVersion16Tables,
    createVersion17Tables, createVersion18Tables, createVersion19Tables, createVersion20Tables,
    createVersion21Tables, createVersion22Tables, createVersion23Tables,
};

} // namespace

int versionOf(Database& database) {
    return static_cast<int>(database.integer("PRAGMA user_version").value_or(0));
}

// A file newer than `target` is left as it is. From version 21 to 23, the steps at 21 and 22 run.
void upgrade(Database& database, int target) {
    if (versionOf(database) >= target)
        return;
    database.transaction([&] {
        // Read again under the write lock: another process may have upgraded the file meanwhile.
        for (int version = std::max(versionOf(database), 0); version < target; ++version) {
            steps.at(version)(database);
            // Part of the same transaction, so a failing step also takes back the numbers written
            // before it.
            database.executeScript("PRAGMA user_version = " + std::to_string(version + 1));
        }
    });
}

void addColumnIfMissing(Database& database, const QString& table, const QString& column,
                        const QString& definition) {
    static const QStringList alterableTables = {
        "students",  "school_classes", "card_orders",   "notification_outbox",
        "app_users", "audit_logs",     "staff_members", "finance_accounts"};
    // ALTER TABLE cannot take names as bound values, so they are checked before they enter the
    // SQL; `definition` goes in as written.
    if (!alterableTables.contains(table) || !matchesWhole(column, "[a-z][a-z0-9_]*"))
        throw ArgumentError("Geçersiz şema değişikliği hedefi.");
    if (!database.exists("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column}))
        database.executeScript(
            QString("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, definition).toStdString());
}

void seedSettings(Database& database, const std::vector<Seed>& seeds) {
    const Timestamp now = Clock::now();
    for (const Seed& seed : seeds) {
        database.insert("system_settings",
                        {{"setting_key", seed.key}, {"setting_value", seed.value}, {"updated_at", now}},
                        Database::OnConflict::Ignore);
    }
}

} // namespace merovia::schema
