#pragma once

#include <QString>

namespace merovia {

/// The form in which a path is stored and compared: absolute, without "." and "..", with the system's
/// separators.
QString normalizedPath(const QString& path);

/// Whether `candidate` is `parent` or lies below it. Below a drive letter, Windows rules apply: letter case
/// and the kind of separator do not matter. Links are not followed.
bool isPathInside(const QString& parent, const QString& candidate);

} // namespace merovia
