#pragma once

#include "base/text.h"

#include <QString>

#include <optional>

namespace merovia {

/// Where the installation keeps its data. Every folder exists once its path has been handed out; one that
/// cannot be created is a FileError.
class ApplicationPaths {
public:
    /// MEROVIA_HOME, else a project tree or portable installation around the program, else the system's
    /// default. Decided once per process.
    static QString windowsSchoolRoot();

    /// Why the root could not be opened to every account of the computer, or none.
    static OptionalText rootSharingProblem();

    /// Fails with a FileError that names the folder when this account cannot write where the start-up
    /// writes: the data folder, the database's and the recovery folder.
    static void requireWritable();

    static QString dataRoot();
    static QString databaseFolder();
    static QString databaseFile();
    static QString photosFolder(const QString& sub);
    static QString reportsFolder();
    static QString secureBackupFolder();
    static QString logsFolder();
    static QString recoveryFolder();
    static QString configFolder();
    static QString networkFolder();

    /// The secrets that every account of this computer shares over this data root.
    static QString secretsFolder();

    /// Beside the data folder, not inside it.
    static QString patchBackupFolder();

    /// Looks upwards from `start` for a portable installation or a project tree.
    static std::optional<QString> findProjectRoot(const QString& start);

    /// Makes the next call decide anew, for a process that changes MEROVIA_HOME on purpose.
    static void forgetRoot();
};

} // namespace merovia
