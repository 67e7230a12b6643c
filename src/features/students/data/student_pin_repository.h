#pragma once

#include "core/security/repository.h"
#include "features/students/domain/pin_credential.h"
#include "features/students/domain/student.h"

namespace merovia {

/// Another pupil holds that PIN.
class PinInUseError : public FormatError {
public:
    PinInUseError() : FormatError("Bu 4 haneli PIN başka bir öğrenci tarafından kullanılıyor.") {}
};

struct PinLookupResult {
    std::optional<Student> student;
    bool adminAlertCreated = false; ///< by this very lookup
    std::optional<Timestamp> lockedUntil;
};

/// With both off a lookup ignores the lock and leaves no trace.
struct PinLookupOptions {
    bool recordAttempt = true;
    bool renewLookupHash = true;
};

/// Answers whose PIN this is, and guards the answer against guessing. Searching hashes slowly, so only
/// `store` belongs inside a transaction.
class StudentPinRepository : public Repository {
public:
    using Repository::Repository;

    /// Checks no right, because nobody is signed in at the desk. Throws ArgumentError unless the trimmed PIN
    /// is four digits.
    PinLookupResult findActiveStudentByPin(const QString& pin, const PinLookupOptions& options = {}) const;

    /// Whether a pupil other than that one holds the PIN, under this pepper or a lost one.
    bool isPinInUse(const QString& pin, std::optional<Id> excludingStudentId = std::nullopt) const;

    /// A random PIN that no pupil but that one holds, so that the form's PIN can be saved. Throws
    /// PinInUseError when none of a good number of draws is free.
    QString generateFreePin(std::optional<Id> forStudentId = std::nullopt) const;

    /// Gives the pupil this PIN in place of an earlier one. Throws PinInUseError rather than touch another
    /// pupil's credential. Rights and audit records are the caller's business.
    static void store(Id studentId, const PinCredential& credential, const Timestamp& time);

private:
    std::optional<Id> findByLookupHash(const QString& pin, const StudentPinLookupKey& key, bool renews) const;
    std::optional<Id> findByRecovery(const QString& pin, const StudentPinLookupKey& key, bool renews) const;
};

} // namespace merovia
