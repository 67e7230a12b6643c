#pragma once

#include "base/text.h"

#include "base/vocabulary.h"
#include "data/database/sql_value.h"
#include <QDate>

namespace merovia {

class Row;

/// What the register says of a pupil on one day.
namespace AttendanceStatus {

inline constexpr const char* present = "GELDI";
inline constexpr const char* absent = "GELMEDI";
inline constexpr const char* excused = "IZINLI";
inline constexpr const char* late = "GEC_KALDI";

const Vocabulary& all();

} // namespace AttendanceStatus

/// The days that the register can be kept for: the day picker offers them, and nothing else is stored.
struct AttendanceDays {
    QDate first;
    QDate last;

    /// From 1 January 2020 to a year and a day after `today`.
    static AttendanceDays around(QDate today) { return {QDate(2020, 1, 1), today.addDays(366)}; }

    bool contains(QDate day) const { return day >= first && day <= last; }
};

/// An active pupil with the record of one day, if there is one.
struct DailyAttendanceRow {
    Id id = 0; ///< of the pupil
    OptionalText schoolNo;
    QString firstName;
    QString lastName;
    OptionalText level;
    OptionalText branch;
    OptionalText status;
    OptionalText note;

    static DailyAttendanceRow fromRow(const Row& row);
};

/// What is to be stored for one pupil.
struct AttendanceMark {
    /// A day's note is a line beside the pupil, in the register and from other PCs alike.
    static constexpr TextRule noteRule = {500};

    Id studentId = 0;
    QString status;
    OptionalText note; ///< none keeps the stored note, a blank text clears it
};

} // namespace merovia
