#pragma once

#include "data/database/database.h"

namespace merovia::schema {

/// The version this build writes and understands.
inline constexpr int currentVersion = 23;

int versionOf(Database& database);

/// Runs the steps above the file's version up to `target`, all or nothing. A newer file is left as it is.
void upgrade(Database& database, int target = currentVersion);

} // namespace merovia::schema
