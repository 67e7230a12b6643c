#pragma once

#include "data/database/database.h"

#include <atomic>
#include <mutex>

namespace merovia {

/// Owns the process's one connection to the school's database.
class DatabaseService {
public:
    static DatabaseService& instance();

    /// Opens the file on first use and brings its schema up to date. After a failure the next call tries
    /// again.
    Database& database();

    QString getDatabasePath();

    /// Checkpoints and closes. Never fails; a later `database` opens the file again.
    void close();

private:
    DatabaseService() = default;

    void openDatabase();

    std::mutex lifecycleMutex_;
    std::atomic<bool> isOpen_ = false;
    Database database_;
};

} // namespace merovia
