#pragma once

#include "features/calls/domain/call_queue_item.h"
#include "ui/card_list.h"
#include "ui/choice_fields.h"
#include "ui/load_view.h"
#include "ui/page.h"

class QTimer;

namespace merovia {

/// Follows the open calls of every unit and the latest finished ones, and lets the desk move an open call on.
/// It reads the open calls every two seconds, and the history less often, because only the open ones change
/// by the second.
class CallTrackingScreen : public ui::Page {
public:
    CallTrackingScreen();

private:
    /// A silent load keeps what is on screen until its result is there.
    void load(bool silent = false);
    void showCalls();
    void showTab(const QString& key);
    void confirmCancel(const CallQueueItem& call);
    void changeStatus(const CallQueueItem& call, const QString& status);

    ui::Button* refreshButton_;
    ui::ChoiceBar* tabs_;
    ui::CardList* activeList_;
    ui::CardList* recentList_;
    ui::LoadView* content_;
    QTimer* timer_;

    std::vector<CallQueueItem> activeCalls_;
    std::vector<CallQueueItem> recentCalls_;
    std::optional<Timestamp> recentReadAt_;
    bool isRecentStale_ = false; ///< a move here has changed the history since it was read
    bool isLoading_ = false;     ///< loads never overlap
    /// A load asked for while one ran, which may have read the lists before what asked for it: run after it,
    /// silently unless one of those asking was not.
    std::optional<bool> pendingLoad_;
    bool isChanging_ = false; ///< one status move at a time
};

} // namespace merovia
