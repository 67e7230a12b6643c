#pragma once

#include "os/resources.h"

#include <QStringList>

/// Databases as plain files. Each change is on the disk when its function returns, and a refusal is a
/// FileError.
///
/// Never read or copy a database that this process has open: on POSIX, closing any handle of a file drops all
/// the locks that SQLite holds on it.
namespace merovia::database_files {

/// What SQLite appends to a database's name for the files whose content belongs to it.
inline const QStringList logSuffixes = {"-wal", "-journal"};

/// Whether the file exists and is not empty.
bool hasContent(const QString& path);

/// 64 lower-case hexadecimal digits.
QString sha256Of(const QString& path);

void copy(const QString& source, const QString& target);

/// Replaces `target` in one step.
void move(const QString& source, const QString& target);

/// A missing file is no failure.
void remove(const QString& path);

/// Removes the logs and the shared index that SQLite keeps beside a database.
void removeCompanions(const QString& path);

/// Pushes a file that someone else wrote through to the disk.
void flush(const QString& path);

/// A name under which a database is being made. Whatever still has that name at the end is removed.
class Scratch {
public:
    explicit Scratch(QString path) : path_(std::move(path)) {}
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const QString& path() const { return path_; }

    /// Leaves the files where they are.
    void keep() { isKept_ = true; }

private:
    QString path_;
    bool isKept_ = false;
};

/// A scratch file that other processes can see being written: a lock beside it lasts as long as this object
/// or its process, so that `removeAbandonedScratches` leaves it alone until then.
class HeldScratch {
public:
    /// Throws FileError when the lock cannot be made.
    explicit HeldScratch(const QString& path);

    const QString& path() const { return scratch_.path(); }

private:
    std::unique_ptr<os::LockFile> lock_;
    Scratch scratch_;
};

/// Removes what a HeldScratch of a process that was killed, or of a machine that lost power, left behind in
/// `folder` under a name that `pattern` (a wildcard) matches. A scratch that is still being written stays.
void removeAbandonedScratches(const QString& folder, const QString& pattern);

} // namespace merovia::database_files
