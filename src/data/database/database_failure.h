#pragma once

#include "base/errors.h"

namespace merovia {

/// The sentence that the user is shown when SQLite refuses a statement with this extended result code.
/// SQLite's own words go to the error log only: they name tables and columns, in English.
QString databaseFailureMessage(int extendedCode);

/// The sentence for a database that another window of the program, or another program, holds open, so that it
/// can be neither replaced nor upgraded until that one is closed.
QString databaseHeldMessage();

/// Why the database could not be opened, upgraded or checked at start-up: a full disk, a damaged or
/// read-only file, a file that another program holds, or a cause that the log alone can tell.
QString startupFailureReason(const Failure& failure);

} // namespace merovia
