#include "data/database/database_service.h"

#include "data/application_paths.h"
#include "data/database/schema.h"

#include <QDeadlineTimer>

#include <thread>

namespace merovia {
namespace {

constexpr auto busyTimeout = 5000ms;

/// Two processes that switch a new file to the write-ahead log at once would wait for each other, so SQLite
/// fails one of them at once instead of applying the busy timeout.
void switchToWriteAheadLog(Database& database) {
    const QDeadlineTimer deadline(busyTimeout);
    for (;;) {
        try {
            database.execute("PRAGMA journal_mode = WAL");
            return;
        } catch (const DatabaseError& error) {
            if (!error.isBusy() || deadline.hasExpired())
                throw;
            std::this_thread::sleep_for(10ms);
        }
    }
}

} // namespace

DatabaseService& DatabaseService::instance() {
    // Never destroyed: a step that overran its time limit may still be using it when the process ends.
    static auto* service = new DatabaseService;
    return *service;
}

Database& DatabaseService::database() {
    if (!isOpen_) {
        const std::lock_guard lock(lifecycleMutex_);
        if (!isOpen_)
            openDatabase();
    }
    return database_;
}

QString DatabaseService::getDatabasePath() {
    database();
    return ApplicationPaths::databaseFile();
}

void DatabaseService::close() {
    const std::lock_guard lock(lifecycleMutex_);
    if (!isOpen_)
        return;
    try {
        database_.execute("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const DatabaseError&) {
        // The log keeps what was not moved; the next open reads it from there.
    }
    database_.close();
    isOpen_ = false;
}

void DatabaseService::openDatabase() {
    database_.open(ApplicationPaths::databaseFile(), Database::Access::Create);
    try {
        database_.execute("PRAGMA foreign_keys = ON");
        database_.execute("PRAGMA busy_timeout = 5000");
        switchToWriteAheadLog(database_);
        schema::upgrade(database_);
    } catch (...) {
        database_.close();
        throw;
    }
    isOpen_ = true;
}

} // namespace merovia
