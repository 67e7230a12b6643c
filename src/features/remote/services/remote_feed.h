#pragma once

#include "core/runtime/background.h"
#include "features/remote/domain/seen_calls.h"
#include "features/remote/services/remote_sign_in.h"

#include <map>

namespace merovia {

/// The calls and messages of one sign-in, kept current by its own timers, whether the window is seen or not.
/// It ends with that sign-in, and what was still under way then reaches nobody.
class RemoteFeed : public QObject {
public:
    struct Listener {
        Callback onChanged;
        std::function<void(const RemoteCall& newest)> onNewCalls;
        Callback onNewMessages; ///< unread ones that are new, or that the school reminded of
        Callback onCallsStillWaiting;
        Callback onSessionLost;
    };

    /// Calls among `seenBefore` raise no alert; without it, none of those open at the sign-in do.
    RemoteFeed(SignedIn signedIn, Listener listener, std::optional<SeenCalls> seenBefore = std::nullopt);

    const RemoteApi& api() const { return api_; }
    const RemoteUser& user() const { return user_; }
    bool isTeacher() const;
    bool canManageSchool() const;

    /// Whether the latest poll was answered.
    bool isConnected() const { return failedPolls_ == 0; }
    bool needsNewSignIn() const { return !isConnected() || wasRefreshRefused_; }

    /// As they were at the sign-in.
    const std::vector<RemoteStudent>& students() const { return students_; }
    const std::vector<RemoteCall>& calls() const { return calls_; }
    const std::vector<RemoteMessage>& messages() const { return messages_; }
    int unreadCount() const;
    const SeenCalls& seenCalls() const { return seenCalls_; }

    /// Shows at once a move that the server has accepted.
    void callMoved(Id callId, const QString& status);

    enum class Alert { No, Yes };
    void loadTeacherMessages(Alert alert);

    /// Asks for the open calls now rather than at the next poll.
    void loadCalls();

private:
    void poll();
    void takeCalls(std::vector<RemoteCall> calls);
    void pollFailed(const Failure& failure);
    void refreshSession();

    /// True when an unread message is new or was reminded of since the last look.
    bool noteReminders();

    RemoteApi api_;
    RemoteUser user_;
    Listener listener_;
    std::vector<RemoteStudent> students_;
    std::vector<RemoteCall> calls_;
    std::vector<RemoteMessage> messages_;
    std::map<Id, qint64> seenReminderCounts_;
    SeenCalls seenCalls_;
    int failedPolls_ = 0;
    int acceptedMoves_ = 0;
    bool isLoadingCalls_ = false;
    bool wasRefreshRefused_ = false;
};

} // namespace merovia
