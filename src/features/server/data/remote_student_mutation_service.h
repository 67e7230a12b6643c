#pragma once

#include "features/students/data/student_registry.h"

namespace merovia {

/// Writes the pupils that remote management and offline management PCs send, and words the answers. Each
/// operation is one transaction; what is wrong with the content is a FormatError.
class RemoteStudentMutationService : public Repository {
public:
    using Repository::Repository;

    Json create(const Json& body) const;

    /// A missing or empty PIN keeps the stored one.
    Json update(Id studentId, const Json& body) const;

    /// Applies an event once, unless the pupil of that school number was changed here after it.
    Json upsertOffline(const Json& body) const;

private:
    /// A PIN with the slow work done on it, which must not happen inside a transaction.
    struct PreparedPin {
        PinCredential credential;
        bool isTaken = false;

        /// Throws PinInUseError when another pupil holds it.
        const PinCredential& claim() const;
    };

    Student validatedValues(const Json& body) const;
    std::optional<PreparedPin> preparePin(const QString& pin, std::optional<Id> ownerId) const;
    static void changeStudent(const Student& student, StudentScope scope,
                              const std::optional<PreparedPin>& pin);
};

} // namespace merovia
