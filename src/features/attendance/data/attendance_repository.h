#pragma once

#include "core/security/repository.h"
#include "features/attendance/domain/attendance.h"

namespace merovia {

/// The daily attendance register. A day is named by its key, such as "2026-03-09".
class AttendanceRepository : public Repository {
public:
    using Repository::Repository;

    /// A save at this computer makes each record anew; a remote one updates the record that exists.
    enum class Origin { Local, Remote };

    /// Every active pupil, by class and name.
    std::vector<DailyAttendanceRow> getDailyRows(const QString& dayKey) const;

    /// Stores all the marks or none, and throws ArgumentError for an unknown status. A local save leaves out
    /// the pupils that were deleted since the register was loaded and answers their ids; a remote one is
    /// refused by the database for such a pupil.
    std::vector<Id> saveDailyRows(const QString& dayKey, const std::vector<AttendanceMark>& marks,
                                  Origin origin = Origin::Local) const;
};

} // namespace merovia
