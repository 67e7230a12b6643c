/*
 * Shows open and finished calls in two tabbed lists and lets the user move or cancel an open one.
 * The refresh button, the retry button, the timer and a completed status change all go through one
 * load, which fills the stored lists and has the title, tab labels and cards redrawn from them.
 * Loads do not overlap: a request made during one is remembered and run afterwards. A status
 * change blocks further changes until it ends, and on success it marks the history stale before
 * asking for a silent load.
 */
#include "features/calls/presentation/call_tracking_screen.h"

#include "base/clock.h"
#include "features/calls/data/call_repository.h"
#include "features/calls/presentation/call_tracking_rows.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

constexpr const char* activeTab = "active";
constexpr const char* recentTab = "recent";
constexpr qint64 recentLimit = 100;

/// The history changes only when a call ends, so a timer need not read it at every tick.
constexpr auto recentRereadAfter = 15s;

struct CallLists {
    std::vector<CallQueueItem> active;
    std::optional<std::vector<CallQueueItem>> recent; ///< none when it was not due
};

} // namespace

CallTrackingScreen::CallTrackingScreen()
    : Page("Çağrı Takibi • 0 aktif"),
      refreshButton_(iconButton("Yenile", "refresh", [this] { load(); })),
      tabs_(new ChoiceBar({{activeTab, "Aktif (0)"}, {recentTab, "Son Çağrılar (0)"}}, activeTab,
                          [this](const QString& key) { showTab(key); })),
      activeList_(
          new CardList("notifications_none",
                       "Bekleyen çağrı bulunmuyor.\nYeni kart veya PIN çağrıları burada otomatik görünür.")),
      recentList_(new CardList("history", "Tamamlanan çağrı bulunmuyor.\nTeslim, iptal ve süresi dolan son "
                                          "çağrılar burada görünür.")),
      content_(new LoadView(column({grow(activeList_), grow(recentList_)}, 0), "Çağrılar açılamadı:\n")),
      timer_(every(periods().callTrackingRefresh, this, [this] { load(true); })) {
    addTitleAction(refreshButton_);
    content_->setRetry("Tekrar Dene", [this] { load(); });
    setBody(column({aligned(tabs_, Qt::AlignLeft), grow(content_)}));
    setStandingWarning(OfflineSyncQueueService::offlineDeviceNotice("çağrı durumu değişiklikleri"));
    showTab(activeTab);
    load();
}

void CallTrackingScreen::load(bool silent) {
    if (isLoading_) {
        // Requests made meanwhile merge into one, and a single non-silent one decides the result.
        // A timer tick gives true && true = true, a button press then gives true && false = false,
        // and later ticks leave it false.
        pendingLoad_ = pendingLoad_.value_or(true) && silent;
        return;
    }
    isLoading_ = true;
    if (!silent)
        content_->showLoading();

    const Timestamp now = Clock::now();
    // With a history read at second 0, silent loads at seconds 2 to 14 skip it and one at second
    // 16 reads it again, unless a status change has made it stale sooner.
    const bool readsRecent =
        !silent || isRecentStale_ || !recentReadAt_ || now - *recentReadAt_ >= recentRereadAfter;
    // Cleared before the read starts, not after it: a status change that completes during the read
    // sets it again, and the load that follows then reads the history once more.
    if (readsRecent)
        isRecentStale_ = false;
    Task(this)
        .logAs("CAGRI_TAKIP_LISTESI")
        .onFailure([this](const Failure& failure) { content_->showFailure(failure); })
        .finally([this] {
            // The flag must fall before the next load, which would otherwise just queue itself
            // again. The exchange empties the request first, so it is run once.
            isLoading_ = false;
            if (const std::optional<bool> pending = std::exchange(pendingLoad_, std::nullopt))
                load(*pending);
        })
        .run(
            [readsRecent] {
                const CallRepository calls;
                CallLists lists{.active = calls.getActiveCalls()};
                if (readsRecent)
                    lists.recent = calls.getRecentCalls(recentLimit);
                return lists;
            },
            [this, now](CallLists lists) {
                activeCalls_ = std::move(lists.active);
                // When the history was not due, the earlier list and its read time stay as they
                // are.
                if (lists.recent) {
                    recentCalls_ = std::move(*lists.recent);
                    // This is the time the load began, so the age of the history also counts the
                    // time spent reading.
                    recentReadAt_ = now;
                }
                content_->showContent();
                showCalls();
            });
}

// Redraws from the stored lists without reading anything, so a status change can also use it to
// switch the buttons off and on.
void CallTrackingScreen::showCalls() {
    const QString activeCount = QString::number(activeCalls_.size());
    setTitle("Çağrı Takibi • " + activeCount + " aktif");
    tabs_->setLabel(activeTab, "Aktif (" + activeCount + ")");
    tabs_->setLabel(recentTab, "Son Çağrılar (" + QString::number(recentCalls_.size()) + ")");
    refreshButton_->setEnabled(!isChanging_);

    const OpenCallActions actions = {
        .move = [this](const CallQueueItem& call, const QString& status) { changeStatus(call, status); },
        .cancel = [this](const CallQueueItem& call) { confirmCancel(call); },
        .isEnabled = !isChanging_,
    };
    const Timestamp now = Clock::now();
    // The row builder borrows the local time and actions by reference, so it must not be called
    // after this method returns.
    activeList_->setRecords(activeCalls_,
                            [&](const CallQueueItem& call) { return openCallRow(call, now, actions); });
    recentList_->setRecords(recentCalls_, finishedCallRow);
}

void CallTrackingScreen::showTab(const QString& key) {
    activeList_->setVisible(key == activeTab);
    recentList_->setVisible(key == recentTab);
}

void CallTrackingScreen::confirmCancel(const CallQueueItem& call) {
    const Question question = {
        .title = "Çağrı iptal edilsin mi?",
        .text = call.studentFullName +
                " için açık çağrı kapatılacak. Öğrenci daha sonra yeniden kart veya PIN ile çağrılabilir.",
        .confirmLabel = "Çağrıyı İptal Et",
        .isDestructive = true,
    };
    // The call is captured by value because the answer may come after this method has returned and
    // a reload has replaced the lists.
    confirm(this, question, [this, call] { changeStatus(call, CallStatus::cancelled); });
}

void CallTrackingScreen::changeStatus(const CallQueueItem& call, const QString& status) {
    if (isChanging_)
        return;
    isChanging_ = true;
    // Redrawn after the flag is set, so that the cards and the refresh button pick up the disabled
    // state.
    showCalls();

    const Id callId = call.id;
    Task(this)
        .logAs("CAGRI_DURUMU", QString("CagriId=%1; YeniDurum=%2").arg(callId).arg(status))
        .failurePrefix("Durum güncellenemedi: ")
        .finally([this] {
            isChanging_ = false;
            showCalls();
        })
        .run(
            [callId, status] {
                OfflineSyncQueueService::refuseOnOfflineDevice("çağrının durumu değiştirilemez");
                CallRepository().updateCallStatus(callId, status);
            },
            [this, name = call.studentFullName, status] {
                // Must precede the load, which reads this flag. Otherwise, with a history read 5
                // seconds ago, a cancelled call could leave the open list without yet appearing
                // among the finished ones.
                isRecentStale_ = true;
                load(true);
                showNotice(this, name + ": " + CallStatus::label(status));
            });
}

} // namespace merovia
