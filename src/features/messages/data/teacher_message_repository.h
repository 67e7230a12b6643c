#pragma once

#include "core/security/repository.h"
#include "features/messages/domain/teacher_message.h"

namespace merovia {

/// The administration's messages to teachers. It checks no rights: who may reach it is decided by the
/// administration centre and the server's routes, and the overdue pass runs with nobody signed in.
class TeacherMessageRepository : public Repository {
public:
    using Repository::Repository;

    Id send(const TeacherMessageDraft& draft, std::optional<Id> senderUserId) const;

    /// Does nothing to a message that is unknown or already withdrawn.
    void withdraw(Id messageId) const;

    /// The newest 250.
    std::vector<SentMessage> adminMessages() const;

    /// The active teachers, by name.
    std::vector<MessageTeacher> teachers() const;

    /// Those who have not read it come first.
    std::vector<RecipientStatus> recipientStatuses(Id messageId) const;

    /// A teacher's newest 100 active messages.
    std::vector<ReceivedMessage> messagesOf(Id teacherId) const;

    /// False when the message was not addressed to that teacher.
    bool markRead(Id messageId, Id teacherId) const;

    /// Reminds teachers of unread messages, and alerts the administration to messages left unread and calls
    /// left unanswered. Answers how many reminders it gave plus how many calls it found waiting.
    int processOverdueMessages() const;
};

} // namespace merovia
