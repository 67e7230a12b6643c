#pragma once

#include "core/security/repository.h"

namespace merovia {

/// A pupil as the clients list them.
struct ListedPupil {
    Id id = 0;
    OptionalText schoolNo;
    QString firstName;
    QString lastName;
    std::optional<Id> classId;
    QString classLabel;
    OptionalText guardianName;
    OptionalText guardianPhone;
    OptionalText photoPath; ///< trimmed, and none when blank
    bool isActive = true;
    OptionalText updatedAt; ///< as stored, so that an edit can send it back unchanged

    static ListedPupil fromRow(const Row& row);
};

/// A call as the clients poll it.
struct PolledCall {
    Id id = 0;
    Id studentId = 0;
    QString studentName;
    QString classLabel;
    QString calledAt;
    QString status;
    bool hasPupilPhoto = false;

    static PolledCall fromRow(const Row& row);
};

struct CallFilter {
    Id afterId = 0;
    bool onlyActive = false;
    bool onlyLatest = false;
};

/// The pupils and calls that a caller of the server may see: a teacher those of the own classes, the others
/// all. Clients poll it without pause, so no query's cost grows with the history of calls.
class ClassroomRepository : public Repository {
public:
    explicit ClassroomRepository(const AppUser& caller);

    /// At most 2000: the active ones first, then by name.
    std::vector<ListedPupil> pupils() const;

    std::optional<ListedPupil> findActivePupil(Id studentId) const;

    /// At most 100, oldest first.
    std::vector<PolledCall> calls(const CallFilter& filter) const;

    bool hasCall(Id callId) const;

private:
    std::string callCondition(const CallFilter& filter) const;

    std::optional<Id> teacherId_;
};

} // namespace merovia
