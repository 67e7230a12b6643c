#pragma once

#include "features/students/domain/student.h"

namespace merovia {

enum class CardReadStatus {
    success,
    duplicate,        ///< the pupil is already waited for, or the same PIN came again at once
    ignoredDuplicate, ///< the same card again at once: the screen shows nothing for it
    invalid,
    unknownCard,
    invalidPin,
    pinLocked,
    administrationAlert,
};

/// What came of one card or PIN read at the desk.
struct CardReadResult {
    CardReadStatus status = CardReadStatus::invalid;
    QString source; ///< the normalised card number, or a word that says how the read came in
    std::optional<Student> student;
    std::optional<Id> callId;
    QString message;
    Timestamp readAt;
};

} // namespace merovia
