/*
 * Moves a pupil between a database row and the `Student` struct, and derives the texts that
 * screens show. `fromRow` fills gaps with the defaults of a new pupil, while `toColumns` trims the
 * names and turns blank optional texts into NULL. The id, the PIN flag, the card UID and the order
 * status are read but not written back, because the first identifies the row and the others belong
 * to other tables.
 */
#include "features/students/domain/student.h"

#include "core/format/person_name.h"
#include "data/database/row.h"

namespace merovia {
namespace {

// Queries that don't join the card tables lack these columns, so a missing column reads the same
// as a NULL one.
OptionalText textIfSelected(const Row& row, std::string_view column) {
    return row.has(column) ? row.optionalText(column) : std::nullopt;
}

} // namespace

Student Student::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .schoolNo = row.optionalText("school_no"),
        .firstName = row.text("first_name"),
        .lastName = row.text("last_name"),
        .classId = row.optionalInteger("class_id"),
        .className = row.optionalText("class_name"),
        .branchName = row.optionalText("branch_name"),
        .photoPath = row.optionalText("photo_path"),
        .guardianName = row.optionalText("guardian_name"),
        .guardianPhone = row.optionalText("guardian_phone"),
        .siblingGroup = row.optionalText("sibling_group"),
        .specialStatusColor = row.optionalText("special_status_color").value_or(StudentSpecialColors::none),
        .specialStatusNote = row.optionalText("special_status_note"),
        .targetUnit = row.optionalText("target_unit").value_or(defaultTargetUnit),
        .isActive = row.flag("is_active", true),
        .hasPin = row.has("has_pin") && row.flag("has_pin"),
        .activeCardUid = textIfSelected(row, "active_card_uid"),
        .cardOrderStatus = textIfSelected(row, "card_order_status"),
        .createdAt = row.time("created_at"),
        .updatedAt = row.time("updated_at"),
    };
}

SqlColumns Student::toColumns() const {
    // A key outside the vocabulary is stored as `none`: "PURPLE" becomes "NONE", while "RED"
    // stays. The note is written either way.
    const bool isKnownColor = hasKey(StudentSpecialColors::all(), specialStatusColor);
    return {
        {"school_no", nullIfBlank(schoolNo)},
        {"first_name", firstName.trimmed()},
        {"last_name", lastName.trimmed()},
        {"class_id", classId},
        {"class_name", nullIfBlank(className)},
        {"branch_name", nullIfBlank(branchName)},
        {"photo_path", nullIfBlank(photoPath)},
        {"guardian_name", nullIfBlank(guardianName)},
        {"guardian_phone", nullIfBlank(guardianPhone)},
        {"sibling_group", nullIfBlank(siblingGroup)},
        {"special_status_color", isKnownColor ? specialStatusColor : QString(StudentSpecialColors::none)},
        {"special_status_note", nullIfBlank(specialStatusNote)},
        {"target_unit", targetUnit},
        {"is_active", isActive},
        {"created_at", createdAt},
        {"updated_at", updatedAt},
    };
}

QString Student::fullName() const {
    return merovia::fullName(firstName, lastName);
}

QString Student::classAndBranch() const {
    // Class "5" with branch "B" gives "5 / B". With one of them blank the other stands alone, and
    // the Turkish fallback appears when both are.
    const QString text = joinNonBlank({className.value_or(""), branchName.value_or("")}, " / ");
    return text.isEmpty() ? "Sınıf bilgisi yok" : text;
}

bool Student::hasSpecialStatus() const {
    // A note without a colour counts too.
    return specialStatusColor != QLatin1String(StudentSpecialColors::none) || !isBlank(specialStatusNote);
}

} // namespace merovia
