/*
 * Looks up a pupil by card with one joined query, after bringing the typed text into the
 * normalized form that the stored ids are compared with.
 */
#include "features/students/data/card_repository.h"

#include "core/format/card_uid.h"

namespace merovia {

std::optional<Student> CardRepository::findActiveStudentByCardUid(const QString& cardUid) const {
    constexpr const char* sql = R"(
        SELECT s.* FROM students s JOIN cards c ON c.student_id = s.id
        WHERE c.card_uid = ? AND c.is_active = 1 AND s.is_active = 1)";
    return database().queryOne(sql, {normalizeCardUid(cardUid)}, Student::fromRow);
}

} // namespace merovia
