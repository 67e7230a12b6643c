#pragma once

#include "base/errors.h"
#include "core/security/app_user.h"
#include "data/database/sql_value.h"

#include <vector>

namespace merovia::bench {

/// How large a school to make.
struct SchoolSize {
    int pupils = 2000;
    int teachers = 80;
    qint64 pastCalls = 1'000'000; ///< for addPastCalls
    int openCalls = 50;
    int instalmentsPerAccount = 10;
};

/// What the benchmarks need to find again in the school that was made.
struct GeneratedSchool {
    std::vector<Id> teacherIds;
    std::vector<QString> cardUids; ///< one a pupil without an open call
    std::vector<QString> pins;     ///< likewise
    std::vector<QString> names;    ///< likewise, as the desk shows them
    std::vector<bool> inFamily;    ///< likewise: whether a family code joins the pupil to a sibling
    QString schoolYear;
};

/// Fills the empty database of the current data root with classes, teachers, pupils with cards and PINs, fee
/// accounts with their instalments and a few open calls. Rows are stored directly, as a school that has run
/// for years would have them, without rights or audit records.
GeneratedSchool generateSchool(const SchoolSize& size);

/// Adds the history: finished calls spread evenly over the past two years, in one statement. Pupils' ids run
/// from 1, as in a new database.
void addPastCalls(qint64 count, int pupils);

/// Stores the school's founder, who may open every screen.
AppUser addFounder();

/// The PIN that every generated teacher signs in with.
inline constexpr const char* teacherPin = "2468";

} // namespace merovia::bench
