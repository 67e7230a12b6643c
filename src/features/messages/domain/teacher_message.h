#pragma once

#include "base/text.h"
#include "base/vocabulary.h"
#include "data/database/sql_value.h"

#include <set>

namespace merovia {

namespace MessagePriorities {
inline constexpr const char* normal = "NORMAL";
inline constexpr const char* important = "ONEMLI";
inline constexpr const char* urgent = "ACIL";

inline Vocabulary all() {
    return {{normal, "Normal"}, {important, "Önemli"}, {urgent, "Acil"}};
}
} // namespace MessagePriorities

/// A message that is about to be sent.
struct TeacherMessageDraft {
    QString subject;
    QString body;
    QString priority = MessagePriorities::normal;
    std::set<Id> teacherIds;
};

struct TeacherMessage {
    Id id = 0;
    QString subject;
    QString body;
    QString priority;
    QString status;
    QString createdAt;

    /// Not withdrawn: still shown to teachers and reminded of.
    bool isActive() const { return status == "AKTIF"; }
};

/// What has become of a message with one of its teachers.
struct MessageReceipt {
    OptionalText readAt;
    qint64 reminderCount = 0;
    OptionalText lastRemindedAt;
};

/// A message as the administration lists it.
struct SentMessage {
    TeacherMessage message;
    qint64 recipientCount = 0;
    qint64 readCount = 0;
};

/// A message as one teacher sees it.
struct ReceivedMessage {
    TeacherMessage message;
    MessageReceipt receipt;
};

struct MessageTeacher {
    Id id = 0;
    QString name;
};

struct RecipientStatus {
    MessageTeacher teacher;
    MessageReceipt receipt;
};

} // namespace merovia
