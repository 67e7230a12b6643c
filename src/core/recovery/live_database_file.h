#pragma once

#include "base/errors.h"
#include "base/text.h"
#include "core/recovery/recovery_lock.h"

namespace merovia {

/// Another process has the database open, so it cannot be replaced now; once that process is closed it can.
class DatabaseInUseError : public StateError {
public:
    DatabaseInUseError();
};

/// The school's database file before this process has opened it, when it can be replaced as a whole.
class LiveDatabaseFile {
public:
    /// The lock must be held for as long as this is used.
    explicit LiveDatabaseFile(const RecoveryLock&);

    /// Throws DatabaseInUseError when another process has the database open. Otherwise its write-ahead log is
    /// moved into it, as far as the file's health allows.
    void requireUnused() const;

    /// Whether it is a usable database with exactly that content.
    bool matches(const QString& sha256) const;

    /// Backs the database up and puts a copy of `source` in its place. After a failure or a crash at any
    /// point the file is whole: the old one or the new one.
    void replaceWith(const QString& source) const;

    /// Once a restore is complete, removes what restores cut off by a crash left beside the database: every
    /// incoming copy, and each rollback copy whose attempt made a sound backup of the same database. A
    /// rollback copy without one may be the only way back, and stays.
    void removeCopiesOfEarlierAttempts() const;

private:
    bool hasLog() const;
    OptionalText backUp() const;
    void copyRawTo(const QString& rollback) const;
    void rollBack(const QString& rollback, bool wasReplaced) const;

    QString path_;
};

} // namespace merovia
