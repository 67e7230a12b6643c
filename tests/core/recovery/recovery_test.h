/*
 * Gives the recovery tests a school at a fixed time, so that file names and time stamps can be
 * compared word for word. Its helpers make backups, list folders, and run SQL on a database file
 * or spoil it without going through the service's own connection.
 */
#pragma once

#include "base/files.h"
#include "core/recovery/database_recovery_service.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {

using Maintenance = DatabaseMaintenanceService;
using Recovery = DatabaseRecoveryService;

inline constexpr qint64 megabyte = 1024 * 1024;

/// A school with one pupil, on 9 March 2026 at 14:05.
class RecoveryTest : public SchoolTest {
protected:
    RecoveryTest() { addStudent(); }

    static QString backUp() {
        return Maintenance::createVerifiedBackup(Maintenance::Occasion::Manual).value();
    }
    static QString inBackupFolder(const QString& name) {
        return Maintenance::databaseBackupFolder() + '/' + name;
    }
    static QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }
    static void closeDatabase() { DatabaseService::instance().close(); }

    static void runSql(const QString& path, const std::string& sql) {
        Database(path, Database::Access::Create).executeScript(sql);
    }

    /// Overwrites some pages, from the third on unless told otherwise.
    static void damage(const QString& path, qsizetype offset = 8192) {
        // A file that ends inside the range grows: 16,384 bytes damaged from 8192 on become
        // 28,192.
        writeFileAtomically(path, readFile(path).replace(offset, 20'000, QByteArray(20'000, 'x')));
    }

    FakeClock clock;
};

} // namespace merovia::test
