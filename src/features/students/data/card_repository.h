#pragma once

#include "core/security/repository.h"
#include "features/students/domain/student.h"

namespace merovia {

/// Finds the pupil of a card. It checks no right, because nobody is signed in at the desk.
class CardRepository : public Repository {
public:
    using Repository::Repository;

    /// Takes the text as the reader typed it. None unless both the card and its pupil are active.
    std::optional<Student> findActiveStudentByCardUid(const QString& cardUid) const;
};

} // namespace merovia
