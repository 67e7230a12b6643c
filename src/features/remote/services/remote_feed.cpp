#include "features/remote/services/remote_feed.h"

#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "core/security/app_roles.h"
#include "features/calls/domain/call_status.h"

namespace merovia {
namespace {

constexpr int failedPollsUntilLost = 2;

/// The poll of the calls tells the user how the connection stands, so the other requests need not.
void leaveToThePoll(const Failure&) {}

} // namespace

RemoteFeed::RemoteFeed(SignedIn signedIn, Listener listener, std::optional<SeenCalls> seenBefore)
    : api_(signedIn.link),
      user_(signedIn.user),
      listener_(std::move(listener)),
      students_(std::move(signedIn.students)),
      calls_(std::move(signedIn.calls)),
      messages_(std::move(signedIn.messages)) {
    if (seenBefore)
        seenCalls_ = std::move(*seenBefore);
    else
        seenCalls_.noteAll(calls_);
    noteReminders();
    every(periods().callPoll, this, [this] { poll(); });
    every(periods().sessionRefresh, this, [this] { refreshSession(); });
    every(periods().pendingCallReminder, this, [this] {
        if (!calls_.empty())
            listener_.onCallsStillWaiting();
    });
    loadCalls();
}

bool RemoteFeed::isTeacher() const {
    return user_.role == AppRoles::teacher;
}

bool RemoteFeed::canManageSchool() const {
    return AppRoles::canManageSchool(user_.role);
}

int RemoteFeed::unreadCount() const {
    return static_cast<int>(std::ranges::count(messages_, false, &RemoteMessage::isRead));
}

void RemoteFeed::callMoved(Id callId, const QString& status) {
    ++acceptedMoves_;
    if (const auto call = std::ranges::find(calls_, callId, &RemoteCall::id); call != calls_.end())
        call->status = status;
    std::erase_if(calls_, [](const RemoteCall& call) { return !CallStatus::isActive(call.status); });
    listener_.onChanged();
}

void RemoteFeed::loadTeacherMessages(Alert alert) {
    const auto take = [this, alert](std::vector<RemoteMessage> messages) {
        messages_ = std::move(messages);
        listener_.onChanged();
        if (noteReminders() && alert == Alert::Yes)
            listener_.onNewMessages();
    };
    Background::run(
        this, [api = api_] { return api.teacherMessages(); }, take, leaveToThePoll, Lane::Devices);
}

void RemoteFeed::poll() {
    // A server that is slow gets no second round of questions on top of the first.
    if (isLoadingCalls_)
        return;
    loadCalls();
    if (isTeacher())
        loadTeacherMessages(Alert::Yes);
}

void RemoteFeed::loadCalls() {
    isLoadingCalls_ = true;
    const auto take = [this, movesBefore = acceptedMoves_](std::vector<RemoteCall> calls) {
        isLoadingCalls_ = false;
        // A list that was read before a move would bring the old card back.
        movesBefore == acceptedMoves_ ? takeCalls(std::move(calls)) : loadCalls();
    };
    Background::run(
        this, [api = api_] { return api.activeCalls(); }, take,
        [this](const Failure& failure) { pollFailed(failure); }, Lane::Devices);
}

void RemoteFeed::takeCalls(std::vector<RemoteCall> calls) {
    failedPolls_ = 0;
    calls_ = std::move(calls);
    const bool hasNewCalls = seenCalls_.noteAll(calls_);
    listener_.onChanged();
    if (hasNewCalls)
        listener_.onNewCalls(calls_.back());
}

void RemoteFeed::pollFailed(const Failure& failure) {
    isLoadingCalls_ = false;
    ++failedPolls_;
    listener_.onChanged();
    if (failedPolls_ >= failedPollsUntilLost || failure.is<UnauthorizedError>())
        listener_.onSessionLost();
}

void RemoteFeed::refreshSession() {
    const auto take = [this](bool isAlive) {
        wasRefreshRefused_ = !isAlive;
        if (wasRefreshRefused_)
            listener_.onSessionLost();
    };
    Background::run(
        this, [api = api_] { return api.refreshSession(); }, take, leaveToThePoll, Lane::Devices);
}

bool RemoteFeed::noteReminders() {
    bool hasNews = false;
    for (const RemoteMessage& message : messages_) {
        if (message.isRead)
            continue;
        qint64& seen = seenReminderCounts_.try_emplace(message.id, -1).first->second;
        hasNews = hasNews || seen < message.reminderCount;
        seen = std::max(seen, message.reminderCount);
    }
    return hasNews;
}

} // namespace merovia
