#pragma once

#include "base/errors.h"
#include "features/students/domain/student.h"
#include "features/students/services/student_profile_photo_service.h"

namespace merovia {

/// A failure that has been written to the error log.
struct LoggedFailure {
    Failure failure;
    OptionalText logPath; ///< none when the log could not be written

    /// Logs the exception that the enclosing catch block handles.
    static LoggedFailure current(const QString& category, const QString& details);
};

/// What the office typed into the pupil form.
struct StudentDraft {
    Student student; ///< without an id for a new pupil
    QString pin;     ///< empty keeps the stored one
    OptionalText previousPhotoPath;
    std::optional<Student> asRead; ///< the pupil as the form read it; none for a new pupil
    std::shared_ptr<PendingPhoto> newPhoto;
};

/// With both an id and a failure, the pupil is stored and only a later step went wrong.
struct StudentSaveResult {
    std::optional<Id> studentId;
    std::optional<LoggedFailure> failure;
};

/// Everything that saving the pupil form does on this computer.
class StudentSaveService {
public:
    /// Never throws: what goes wrong is logged and answered.
    static StudentSaveResult save(const StudentDraft& draft);

    /// Says why a save failed, in words that the office can act on.
    static QString friendlyMessage(const Failure& failure);
};

} // namespace merovia
