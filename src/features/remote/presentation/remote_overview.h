#pragma once

#include "features/remote/presentation/remote_message_section.h"
#include "features/remote/presentation/remote_student_panel.h"
#include "features/remote/services/remote_feed.h"

#include <QPointer>

namespace merovia {

/// What a client shows during one sign-in: the calls, the messages and the pupils, with what can be done to
/// them.
class RemoteOverview : public QWidget {
public:
    RemoteOverview(RemoteFeed* feed, const QString& search, Callback onBusyChanged);

    /// Catches up with the feed.
    void refresh(bool isReconnecting);

    /// One call action or pupil save runs at a time.
    bool isBusy() const { return isBusy_; }

    /// Scrolls the list of calls to the card of this call, as far as it takes to show it whole.
    void showCall(Id callId);

    QString search() const { return students_->search(); }
    void openStudentForm(const std::optional<RemoteStudent>& student);

private:
    QLayout* header();
    void showCalls();
    PhotoCardList::Row rowOf(const RemoteCall& call);
    void showStudents(const std::vector<RemoteStudent>& students);

    void acknowledgeCall(Id callId);
    void completeCall(Id callId);
    void markMessageRead(Id messageId);
    void reloadStudents(ui::Button* pressed);
    void reloadCalls();
    void saveStudent(const RemoteStudentDraft& draft);

    template <typename Work, typename OnDone>
    void runExclusively(const QString& connectionFailure, Work work, OnDone onDone, Callback reload);
    void setBusy(bool busy);

    QPointer<RemoteFeed> feed_;
    RemoteApi api_;
    Callback onBusyChanged_;
    bool isBusy_ = false;
    std::vector<RemoteCall> shownCalls_;
    ui::Chip* connection_;
    ui::StatTile* studentCount_;
    ui::StatTile* classCount_;
    ui::StatTile* callCount_;
    RemoteMessageSection* messages_;
    PhotoCardList* calls_;
    RemoteStudentPanel* students_;
};

} // namespace merovia
