#pragma once

#include "base/json.h"
#include "data/database/sql_value.h"

// What the call computer tells a client. A value that is missing or of the wrong kind reads as empty.

namespace merovia {

struct RemoteUser {
    QString displayName;
    QString role;
    QString roleLabel;

    static RemoteUser fromJson(const Json& json);
};

struct RemoteCall {
    Id id = 0;
    std::optional<Id> photoOf; ///< the pupil, when there is a photo to ask for
    OptionalText studentName;
    OptionalText className;
    QString status;
    QString calledAt; ///< as the call computer wrote it; empty from one that does not send it

    static RemoteCall fromJson(const Json& json);

    bool operator==(const RemoteCall&) const = default;
};

struct RemoteStudent {
    Id id = 0;
    bool hasPhoto = false;
    OptionalText schoolNo;
    QString firstName;
    QString lastName;
    std::optional<Id> classId;
    OptionalText className;
    OptionalText guardianName;
    QString guardianPhone;
    OptionalText updatedAt; ///< as the server sent it, to be sent back with an edit
    QString searchText;     ///< every value that the server sent but the update time

    static RemoteStudent fromJson(const Json& json);
};

struct RemoteMessage {
    Id id = 0;
    QString subject;
    QString body;
    QString priority;
    bool isRead = false;
    qint64 reminderCount = 0;

    static RemoteMessage fromJson(const Json& json);

    bool operator==(const RemoteMessage&) const = default;
};

struct RemoteClass {
    Id id = 0;
    QString label;

    static RemoteClass fromJson(const Json& json);
};

/// A pupil as the remote form hands it in.
struct RemoteStudentDraft {
    std::optional<Id> id; ///< none for a new pupil
    QString schoolNo;
    QString firstName;
    QString lastName;
    Id classId = 0;
    QString guardianName;
    QString guardianPhone;
    QString pin; ///< empty keeps the stored one
    OptionalText
        expectedUpdatedAt; ///< of an edited pupil, as listed: the server refuses to save over a newer one

    Json toJson() const;
};

/// The objects of a list, each made into a record by `read`. Whatever else it holds is dropped.
template <typename Read>
auto recordsOf(const Json& list, Read read) {
    std::vector<std::invoke_result_t<Read, const Json&>> records;
    if (!list.is_array())
        return records;
    for (const Json& entry : list) {
        if (entry.is_object())
            records.push_back(read(entry));
    }
    return records;
}

} // namespace merovia
