#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace merovia {

// Each of these throws FileError when the system refuses.

/// Creates the folder with its parents when it is missing, and gives its path back.
QString ensureFolder(const QString& path);

QByteArray readFile(const QString& path);

/// None when there is no such file.
std::optional<QByteArray> readFileIfPresent(const QString& path);

/// Writes under a temporary name, flushes to disk and renames: a reader finds the old file or the new one.
/// Without `permissions` the file has the rights that the process gives new files.
void writeFileAtomically(const QString& path, const QByteArray& content,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

/// Moves `source` over `target` in one step.
void replaceFile(const QString& source, const QString& target);

/// A path as the user's system writes it, for showing.
QString displayPath(const QString& path);

} // namespace merovia
