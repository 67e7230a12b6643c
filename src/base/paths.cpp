/*
 * Normalizes paths and decides by text comparison whether one lies within another. isPathInside
 * brings both into one comparable form and then only has to test for a prefix.
 */
#include "base/paths.h"

#include "base/text.h"

#include <QDir>

namespace merovia {
namespace {

bool hasDriveLetter(const QString& path) {
    return matchesWhole(path.left(3), R"([a-zA-Z]:[\\/])");
}

/// Ends with a slash, so that "calls2" is not taken for something below "calls".
QString comparableForm(QString path, bool usesWindowsRules) {
    if (usesWindowsRules)
        path.replace(u'\\', u'/');
    // Other systems would take "c:/calls" for a relative path and put the current folder before
    // it.
    if (!usesWindowsRules || !hasDriveLetter(path))
        path = QDir::current().absoluteFilePath(path);
    path = QDir::cleanPath(usesWindowsRules ? path.toLower() : path);
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

QString normalizedPath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool isPathInside(const QString& parent, const QString& candidate) {
    // The parent alone picks the rules for both sides. With C:\Calls, the candidate c:/calls/a
    // becomes "c:/calls/a/" and starts with "c:/calls/".
    const bool usesWindowsRules = hasDriveLetter(parent);
    return comparableForm(candidate, usesWindowsRules).startsWith(comparableForm(parent, usesWindowsRules));
}

} // namespace merovia
