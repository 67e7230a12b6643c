#pragma once

struct sqlite3;

namespace merovia {

/// The collation that lists of names and other texts that people read are ordered by.
inline constexpr const char* turkishCollation = "TURKISH";

/// Teaches a connection `COLLATE TURKISH`: the Turkish alphabet, with upper and lower case as one letter and
/// I/ı, İ/i paired as Turkey writes them. â, î and û sort with a, i and u and only after them where the rest
/// is alike.
void registerTurkishCollation(sqlite3* connection);

} // namespace merovia
