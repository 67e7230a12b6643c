#pragma once

#include "core/format/person_name.h"
#include "data/database/sql_value.h"

namespace merovia {

class Row;

/// The two kinds of people who work at the school.
namespace StaffTypes {

inline constexpr const char* teacher = "OGRETMEN";
inline constexpr const char* other = "GOREVLI";

} // namespace StaffTypes

/// A teacher or another member of staff. It never carries the PIN's hash.
struct StaffMember {
    Id id = 0;
    QString firstName;
    QString lastName;
    QString title;
    QString phone;
    QString email;
    QString cardUid;
    QString assignedUnit;
    bool isActive = true;
    OptionalText loginCode;
    bool hasPin = false;

    static StaffMember fromRow(const Row& row);

    QString fullName() const { return merovia::fullName(firstName, lastName); }
};

/// A member of staff as typed into a form.
struct StaffDraft {
    Id id = 0; ///< 0 for a new one
    QString staffType = StaffTypes::teacher;
    QString firstName;
    QString lastName;
    QString title;
    QString phone;
    QString email;
    QString cardUid;
    QString assignedUnit;
    bool isActive = true;
    QString pin;              ///< empty keeps a teacher's stored PIN
    QString teacherLoginCode; ///< a wish for a new teacher, granted while the code is free
};

} // namespace merovia
