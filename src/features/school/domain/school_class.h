#pragma once

#include "base/text.h"
#include "data/database/sql_value.h"

namespace merovia {

class Row;

/// What the class form takes for a class's level and branch, and so all that a class may be created from.
struct ClassTextRules {
    static constexpr TextRule level = {40};
    static constexpr TextRule branch = {20};
};

/// A class with its teacher's name and the number of its pupils, active or not.
struct SchoolClass {
    Id id = 0;
    QString level;
    QString branch;
    QString roomName;
    std::optional<Id> primaryTeacherId;
    bool isActive = true;
    QString teacherName; ///< empty without a class teacher
    qint64 studentCount = 0;

    static SchoolClass fromRow(const Row& row);

    /// "5 / A"
    QString name() const { return level + " / " + branch; }
};

/// A class as it was typed into its form.
struct ClassDraft {
    Id id = 0; ///< 0 for a new class
    QString level;
    QString branch;
    QString roomName;
    std::optional<Id> primaryTeacherId;
    bool isActive = true;
};

} // namespace merovia
