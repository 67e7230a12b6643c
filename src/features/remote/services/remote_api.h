#pragma once

#include "features/auth/data/password_reset_repository.h"
#include "features/remote/domain/remote_records.h"
#include "features/remote/services/server_link.h"

namespace merovia {

/// The call computer's routes as functions, for workers. A refusal is a StateError whose text can be shown;
/// the other failures are those of ServerLink.
class RemoteApi {
public:
    struct SignIn {
        QString token;
        RemoteUser user;
    };

    explicit RemoteApi(ServerLink link) : link_(std::move(link)) {}

    const ServerLink& link() const { return link_; }

    SignIn login(const QString& username, const QString& password) const;
    SignIn teacherLogin(const QString& code, const QString& pin) const;
    void logout() const;

    /// False when the server no longer knows the session.
    bool refreshSession() const;

    PasswordResetRequestInfo createPasswordReset(const QString& identifier) const;

    /// Answers the user name of the account that was reset.
    QString applyPasswordReset(const QString& responseCode) const;

    /// Oldest first.
    std::vector<RemoteCall> activeCalls() const;
    void acknowledgeCall(Id callId) const;
    void completeCall(Id callId) const;

    std::vector<RemoteMessage> teacherMessages() const;
    void markMessageRead(Id messageId) const;

    std::vector<RemoteStudent> students() const;
    std::vector<RemoteClass> classes() const;
    void saveStudent(const RemoteStudentDraft& student) const;

    /// Empty when the server has none or does not hand it out.
    QByteArray studentPhoto(Id studentId) const;

private:
    ServerLink link_;
};

} // namespace merovia
