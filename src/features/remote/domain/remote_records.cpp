/*
 * Turns the call computer's JSON objects into records, and a pupil's draft back into a request
 * body. Each fromJson() picks its fields by name and puts an empty value or 0 where one is
 * unusable, so one bad field does not cost the whole record.
 */
#include "features/remote/domain/remote_records.h"

namespace merovia {

RemoteUser RemoteUser::fromJson(const Json& json) {
    return {
        .displayName = textOf(member(json, "display_name")),
        .role = textOf(member(json, "role")),
        .roleLabel = textOf(member(json, "role_label")),
    };
}

RemoteCall RemoteCall::fromJson(const Json& json) {
    // Only a JSON true counts, not the text "true" or the number 1. Without a photo the pupil's id
    // is left out, so that nobody asks for one.
    const bool hasPhoto = member(json, "photo_available") == true;
    return {
        .id = integerOf(member(json, "id")).value_or(0),
        .photoOf = hasPhoto ? integerOf(member(json, "student_id")) : std::nullopt,
        .studentName = optionalTextOf(member(json, "student_name")),
        .className = optionalTextOf(member(json, "class")),
        .status = textOf(member(json, "status")),
        .calledAt = textOf(member(json, "called_at")),
    };
}

RemoteStudent RemoteStudent::fromJson(const Json& json) {
    QStringList values;
    // The search text takes in fields that have no member of their own here. The update time stays
    // out, or typing a few digits would match pupils by their last save. A value without a text
    // adds the word "null".
    for (const auto& [key, value] : json.items()) {
        if (key != "updated_at")
            values << optionalTextOf(value).value_or("null");
    }
    return {
        .id = integerOf(member(json, "id")).value_or(0),
        .hasPhoto = member(json, "photo_available") == true,
        .schoolNo = optionalTextOf(member(json, "school_no")),
        .firstName = textOf(member(json, "first_name")),
        .lastName = textOf(member(json, "last_name")),
        .classId = integerOf(member(json, "class_id")),
        .className = optionalTextOf(member(json, "class")),
        .guardianName = optionalTextOf(member(json, "guardian_name")),
        .guardianPhone = textOf(member(json, "guardian_phone")),
        .updatedAt = optionalTextOf(member(json, "updated_at")),
        .searchText = values.join(' '),
    };
}

RemoteMessage RemoteMessage::fromJson(const Json& json) {
    // A message counts as read once read_at holds anything but null; the time itself is not kept.
    return {
        .id = integerOf(member(json, "id")).value_or(0),
        .subject = textOf(member(json, "subject")),
        .body = textOf(member(json, "body")),
        .priority = textOf(member(json, "priority")),
        .isRead = !member(json, "read_at").is_null(),
        .reminderCount = integerOf(member(json, "reminder_count")).value_or(0),
    };
}

RemoteClass RemoteClass::fromJson(const Json& json) {
    // Level "5" and branch "A" give "5 / A".
    return {
        .id = integerOf(member(json, "id")).value_or(0),
        .label = textOf(member(json, "level")) + " / " + textOf(member(json, "branch")),
    };
}

Json RemoteStudentDraft::toJson() const {
    Json body = {
        {"school_no", schoolNo},
        {"first_name", firstName},
        {"last_name", lastName},
        {"class_id", classId},
        {"guardian_name", guardianName},
        {"guardian_phone", guardianPhone},
        {"pin", pin},
    };
    // Only an edit has an earlier state to compare with. The id decides this but is not itself put
    // into the body.
    if (id)
        body["expected_updated_at"] = expectedUpdatedAt;
    return body;
}

} // namespace merovia
