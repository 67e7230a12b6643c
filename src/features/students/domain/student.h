#pragma once

#include "base/text.h"
#include "base/timestamp.h"
#include "data/database/sql_value.h"
#include "features/students/domain/student_special_colors.h"

namespace merovia {

class Row;

/// How much each of a pupil's texts may hold, in the pupil form and from whichever PC a pupil arrives. The
/// school number's length is the form's own; the others lie beyond any real name, number or note.
struct StudentTextRules {
    static constexpr TextRule schoolNo = {20};
    static constexpr TextRule name = {100}; ///< of the pupil and of the guardian
    static constexpr TextRule phone = {30};
    static constexpr TextRule familyCode = {50};
    static constexpr TextRule colorKey = {30};
    static constexpr TextRule note = {2000, true};
};

/// One pupil.
struct Student {
    static constexpr const char* defaultTargetUnit = "ANA_CAGRI";

    Id id = 0; ///< 0 until the pupil is stored
    OptionalText schoolNo;
    QString firstName;
    QString lastName;
    std::optional<Id> classId;
    OptionalText className;
    OptionalText branchName;
    OptionalText photoPath;
    OptionalText guardianName;
    OptionalText guardianPhone;
    OptionalText siblingGroup; ///< the family code
    QString specialStatusColor = StudentSpecialColors::none;
    OptionalText specialStatusNote;
    QString targetUnit = defaultTargetUnit;
    bool isActive = true;

    // Facts from other tables. Only the pupil list and the PIN lookup supply them, and they are never
    // written.
    bool hasPin = false;
    OptionalText activeCardUid;
    OptionalText cardOrderStatus;

    Timestamp createdAt;
    Timestamp updatedAt;

    static Student fromRow(const Row& row);

    /// What the `students` table stores beside the id: texts trimmed, blank ones as NULL.
    SqlColumns toColumns() const;

    QString fullName() const;

    /// "5 / B", or a text saying that there is no class.
    QString classAndBranch() const;

    bool hasSpecialStatus() const;
    bool hasActiveCard() const { return activeCardUid.has_value(); }
};

} // namespace merovia
