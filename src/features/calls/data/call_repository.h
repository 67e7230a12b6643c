#pragma once

#include "core/security/repository.h"
#include "features/calls/domain/call_queue_item.h"
#include "features/calls/domain/call_status.h"
#include "features/students/domain/student.h"

namespace merovia {

/// The pupil is already waited for.
class ActiveCallExistsException : public StateError {
public:
    explicit ActiveCallExistsException(Id id)
        : StateError(QString("Öğrenci için zaten aktif çağrı var: %1").arg(id)), id_(id) {}

    /// Of the call that exists.
    Id id() const { return id_; }

private:
    Id id_;
};

/// A call to open, and where it comes from. It goes to the pupil's own target unit.
struct NewCall {
    Id studentId = 0;
    QString cardUid; ///< or the marker of a call made without a card, such as "PIN"
    QString sourceDevice;
    QString eventDetails;
    std::optional<Timestamp> createdAt; ///< now when not given
};

/// A change of a call's status.
struct CallMove {
    QString status;
    OptionalText eventDetails;        ///< names the new status when not given
    bool acknowledges = true;         ///< whether a call that nobody has answered counts as answered now
    std::optional<Timestamp> movedAt; ///< now when not given
};

/// The calls and their history. Nothing else opens a call or moves its status. Every change is stored
/// together with its event and joins the caller's transaction; rights are the caller's business.
class CallRepository : public Repository {
public:
    using Repository::Repository;

    /// The condition that a row of `calls`, under that name, is an active call. A query that holds it reads
    /// only those few rows, however long the history and whatever else it filters or sorts by.
    static std::string activeCondition(const std::string& table = "calls");

    /// Makes the indexes that keep the desk quick with a long history, where they are missing.
    void ensureIndexes() const;

    /// Throws ActiveCallExistsException, and then stores nothing. The pupil's calls that have been active
    /// for more than 12 hours are closed first, as `recoverStaleActiveCalls` closes them.
    Id openCall(const NewCall& call) const;

    /// Opens the desk's call for a pupil that was read by card or PIN. `accessMethod` is named in the event;
    /// `cardUid` is the normalised card number, or "PIN". Throws ActiveCallExistsException.
    Id createCall(const QString& accessMethod, const QString& cardUid, const Student& student) const;

    /// The active pupils who share the pupil's family code, in id order; the pupil alone without a code.
    std::vector<Student> getActiveFamily(const Student& student) const;

    /// The pupil's newest active call.
    std::optional<Id> findActiveCall(Id studentId) const;

    /// Throws ArgumentError for a status that cannot be asked for, and StateError for a missing call or a
    /// move that is not allowed. Asking for the status that the call already has changes nothing.
    void moveCall(Id callId, const CallMove& move) const;
    void updateCallStatus(Id callId, const QString& status) const { moveCall(callId, {.status = status}); }

    void updatePhoto(Id callId, const QString& photoStatus, const QString& details,
                     const OptionalText& photoPath = std::nullopt) const;

    /// Oldest first. A blank unit stands for all of them.
    std::vector<CallQueueItem> getActiveCalls(const QString& targetUnit = {}) const;

    /// The finished calls, newest first: between 1 and 500 of them.
    std::vector<CallQueueItem> getRecentCalls(qint64 limit, const QString& targetUnit = {}) const;

    /// Closes the calls that have been active for more than 12 hours, and answers how many.
    int recoverStaleActiveCalls() const;

    /// Gives up the photos that an earlier run never finished, and answers how many.
    int recoverInterruptedPhotoCaptures() const;

private:
    /// Closes the active calls older than 12 hours that also meet `condition` (" AND …", taking `values`).
    int expireStaleCalls(const std::string& condition, const SqlValues& values) const;
};

} // namespace merovia
