/*
 * Finds the installation's root folder once, caches it and derives the data folders from it. The
 * folder getters go through windowsSchoolRoot and then ensureFolder, so asking for a path may
 * touch the disk. The root and its sharing problem are cached together under one mutex, until
 * forgetRoot clears both.
 */
#include "data/application_paths.h"

#include "base/errors.h"
#include "base/files.h"
#include "os/system.h"

#include <QCoreApplication>
#include <QDir>

#include <mutex>

namespace merovia {
namespace {

// Counts the start folder itself, so at most eleven parents are searched.
constexpr int searchedLevels = 12;

std::mutex rootMutex;
QString cachedRoot;
OptionalText cachedSharingProblem;

struct ResolvedRoot {
    QString path;
    OptionalText sharingProblem;
};

/// A root that the program makes, or made at an earlier start, is the computer's, for every account that
/// runs a mode on it. One found around the program belongs to whoever put it there.
ResolvedRoot sharedRoot(const QString& path) {
    ensureFolder(path);
    return {path, os::shareWithComputerUsers(path)};
}

// The environment variable wins, then a project found from the working directory, then one found
// from the program's folder, then the system's default. A variable of spaces alone counts as
// unset. This runs while rootMutex is held, so it must not call windowsSchoolRoot.
ResolvedRoot resolveRoot() {
    if (const QString configured = qEnvironmentVariable("MEROVIA_HOME").trimmed(); !configured.isEmpty())
        return sharedRoot(QDir(configured).absolutePath());
    for (const QString& start : {QDir::currentPath(), QCoreApplication::applicationDirPath()}) {
        if (const auto root = ApplicationPaths::findProjectRoot(start))
            return {*root, std::nullopt};
    }
    return sharedRoot(os::defaultInstallationRoot());
}

/// Fails with the folder's name when this account cannot make a file in it.
void requireWritableFolder(const QString& folder) {
    // The process id keeps the probes of several running modes apart, and NewOnly makes sure that
    // no existing file is overwritten.
    QFile probe(folder + QString("/.yazma_denemesi_%1").arg(QCoreApplication::applicationPid()));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw FileError("Veri klasörüne yazılamıyor: " + displayPath(folder) +
                        ". Klasör salt okunur veya bu hesabın orada yazma izni yok.");
    }
    probe.remove();
}

QString dataFolder(const QString& name) {
    return ensureFolder(ApplicationPaths::windowsSchoolRoot() + "/data/" + name);
}

} // namespace

QString ApplicationPaths::windowsSchoolRoot() {
    const std::lock_guard lock(rootMutex);
    if (cachedRoot.isEmpty()) {
        // The cache is filled only after this returns, so an exception leaves it empty and the
        // next call tries again.
        ResolvedRoot resolved = resolveRoot();
        cachedRoot = resolved.path;
        cachedSharingProblem = resolved.sharingProblem;
    }
    return cachedRoot;
}

OptionalText ApplicationPaths::rootSharingProblem() {
    // Fills the cache first, and before the lock is taken: that call locks the same mutex, which
    // is not recursive.
    windowsSchoolRoot();
    const std::lock_guard lock(rootMutex);
    return cachedSharingProblem;
}

void ApplicationPaths::requireWritable() {
    for (const QString& folder : {dataRoot(), databaseFolder(), recoveryFolder()})
        requireWritableFolder(folder);
}

QString ApplicationPaths::dataRoot() {
    return ensureFolder(windowsSchoolRoot() + "/data");
}

QString ApplicationPaths::databaseFolder() {
    return dataFolder("database");
}

QString ApplicationPaths::databaseFile() {
    return databaseFolder() + "/merovia.db";
}

QString ApplicationPaths::photosFolder(const QString& sub) {
    return dataFolder("photos/" + sub);
}

QString ApplicationPaths::reportsFolder() {
    return dataFolder("reports");
}

QString ApplicationPaths::secureBackupFolder() {
    return dataFolder("secure_backups");
}

QString ApplicationPaths::logsFolder() {
    return dataFolder("logs");
}

QString ApplicationPaths::recoveryFolder() {
    return dataFolder("recovery");
}

QString ApplicationPaths::configFolder() {
    return dataFolder("config");
}

QString ApplicationPaths::networkFolder() {
    return dataFolder("network");
}

QString ApplicationPaths::secretsFolder() {
    return dataFolder("secrets");
}

QString ApplicationPaths::patchBackupFolder() {
    return ensureFolder(windowsSchoolRoot() + "/patch_backups");
}

// Climbs from the start folder until one holds the database or the app's sources. From
// /srv/m/apps/tavrin/build, the first step up reaches a path ending in /apps/tavrin, and the
// answer is two levels above it: /srv/m.
std::optional<QString> ApplicationPaths::findProjectRoot(const QString& start) {
    QDir folder(QDir(start).absolutePath());
    for (int level = 0; level < searchedLevels; ++level) {
        if (folder.exists("data/database/merovia.db") || folder.exists("apps/tavrin/CMakeLists.txt"))
            return folder.path();
        if (folder.path().endsWith("/apps/tavrin", Qt::CaseInsensitive))
            return QDir::cleanPath(folder.filePath("../.."));
        if (folder.isRoot())
            break;
        folder.setPath(QDir::cleanPath(folder.filePath("..")));
    }
    return std::nullopt;
}

// The next request resolves the root again; paths handed out earlier still point to the old one.
void ApplicationPaths::forgetRoot() {
    const std::lock_guard lock(rootMutex);
    cachedRoot.clear();
    cachedSharingProblem.reset();
}

} // namespace merovia
