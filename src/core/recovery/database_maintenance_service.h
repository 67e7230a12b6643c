#pragma once

#include "base/text.h"
#include "base/timestamp.h"

#include <vector>

namespace merovia {

/// What a look into a database file found.
struct DatabaseFileCheckResult {
    bool isHealthy = false;
    int userVersion = 0;
    QString message;
    bool hasSchoolTables = false; ///< false for another program's database

    bool hasKnownVersion() const;

    /// Whether this build can work with the file in place of the live one.
    bool isRestorable() const { return isHealthy && hasKnownVersion() && hasSchoolTables; }
};

struct DatabaseBackupInfo {
    QString path;
    QString fileName;
    qint64 sizeBytes = 0;
    Timestamp modifiedAt;
};

/// Keeps the database checked and backed up. A backup gets its name only once it is whole and verified.
class DatabaseMaintenanceService {
public:
    enum class Occasion {
        Daily,  ///< a sound backup of today is enough
        Manual, ///< always a new file
    };

    /// Throws StateError when SQLite's quick check finds the open database damaged.
    static void verifyIntegrity();

    static bool isQuickCheckHealthy(const QStringList& findings);

    /// Reads the file on a connection of its own. Problems are reported in the result, never thrown.
    static DatabaseFileCheckResult inspectDatabaseFile(const QString& path);

    /// Optimises the database and makes the daily backup.
    static OptionalText runStartupMaintenance();

    /// Answers the backup's path, or none when there is no database file.
    static OptionalText createVerifiedBackup(Occasion occasion);

    /// Backs up a database that is not open, before a restore. None when it is missing, empty or damaged.
    static OptionalText createVerifiedBackupFromFile(const QString& path);

    /// Newest first.
    static std::vector<DatabaseBackupInfo> listBackups();

    /// Removes the copies that a backup cut off by a crash or a lost power left in the backup folder. Every
    /// backup does this first, and so does every start. A copy that another process is making stays.
    static void removeUnfinishedBackups();

    static QString databaseBackupFolder();

    /// Where `createVerifiedBackupFromFile` puts a backup that it made at that time ("yyyyMMdd_HHmmss").
    static QString preRestoreBackupPath(const QString& stamp);
};

} // namespace merovia
