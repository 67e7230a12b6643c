/*
 * Shows what still separates this computer's offline entries from the call computer and starts the
 * exchange on request. load() gathers the counts, the unsettled events and the saved user name
 * into one Standing, and showStanding() sets the widgets from it. synchronize() hands the typed
 * name and password to OfflineSyncService; on success it writes the figures into the status line
 * and calls load() again, so the headline, banners, list and button follow the queue's new state.
 */
#include "features/sync/presentation/offline_sync_screen.h"

#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/sync/services/offline_snapshot_service.h"
#include "features/sync/services/offline_sync_service.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

// One reading of everything showStanding() needs, so the widgets are set from plain values without
// further queries.
struct OfflineSyncScreen::Standing {
    qint64 pending = 0;
    qint64 conflicts = 0;
    qint64 errors = 0;
    int skippedPupils = 0;
    QString username;
    std::vector<UnsettledSyncEvent> unsettled;
};

namespace {

// The key's parts are separated by '|'. A payment with the key "1204|A7" becomes "Ödeme • Okul no
// 1204 • Makbuz A7". QStringList::value() gives an empty text for a missing part instead of
// failing, and any other event type is shown as a pupil.
QString subjectOf(const UnsettledSyncEvent& event) {
    const QStringList key = event.entityKey.split('|');
    const QString schoolNo = key.value(0);
    if (event.eventType == SyncEventType::financeAccountUpsert)
        return QString("Aidat hesabı • Okul no %1 • %2").arg(schoolNo, key.value(1));
    if (event.eventType == SyncEventType::financePaymentAdd)
        return QString("Ödeme • Okul no %1 • Makbuz %2").arg(schoolNo, key.value(1));
    return QString("Öğrenci • Okul no %1").arg(schoolNo);
}

ui::CardRow unsettledRow(const UnsettledSyncEvent& event) {
    return {
        .icon = event.isConflict ? "sync_problem" : "error_outline",
        .color = event.isConflict ? ui::theme::warning : ui::theme::danger,
        .title = subjectOf(event),
        .lines = {(event.isConflict ? "Çakışma: " : "Aktarım hatası: ") + event.lastError},
    };
}

} // namespace

OfflineSyncScreen::OfflineSyncScreen()
    : Page("Çevrimdışı Veri Eşleştirme"),
      cloud_(iconBadge("cloud_queue", theme::muted, 56)),
      headline_(text({}, TextStyle::Heading)),
      status_(text("Çağrı bilgisayarı kapalıyken kayıt yapabilirsiniz.", TextStyle::Muted)),
      warning_(new Banner),
      unsettled_(new CardList),
      skipped_(new Banner) {
    // The button does not exist yet, so the callback reaches it through this when Enter is
    // pressed. Going through click() rather than synchronize() makes Enter obey the button's
    // state, as Qt ignores a click on a disabled button.
    const auto submit = [this] { syncButton_->click(); };
    username_ = new TextField(
        {.label = "Çağrı bilgisayarı yönetici kullanıcı adı", .icon = "person", .onSubmit = submit});
    password_ = new TextField({.label = "Çağrı bilgisayarı yönetici şifresi",
                               .icon = "lock",
                               .secrecy = Secrecy::Hidden,
                               .onSubmit = submit});
    syncButton_ = filledButton("Şimdi Eşleştir", "sync", [this] { synchronize(); });
    // Stays off until the first reading has arrived, because the number of pending items is
    // unknown before that.
    syncButton_->setEnabled(false);
    unsettled_->fitToRows();
    unsettled_->hide();

    setScrollingBody({
        card({row({cloud_, grow(column({headline_, status_}, 2))}, theme::cardPadding)}),
        warning_,
        unsettled_,
        skipped_,
        card({evenRow({username_, password_}), aligned(syncButton_, Qt::AlignRight)}),
        new Banner(
            "Şifre Windows güvenli deposunda saklanır. Canlı çağrı ve öğretmen bildirimleri yalnız çağrı bilgisayarı çevrimiçiyken kullanılabilir."),
    });
    load();
}

// The reading part captures nothing of the page; only the callback that receives the Standing
// touches widgets.
void OfflineSyncScreen::load() {
    const auto read = [] {
        return Standing{
            .pending = OfflineSyncQueueService::pendingCount(),
            .conflicts = OfflineSyncQueueService::conflictCount(),
            .errors = OfflineSyncQueueService::errorCount(),
            .skippedPupils = OfflineSnapshotService::skippedAtLastApply(),
            .username = OfflineSyncService::savedUsername(),
            .unsettled = OfflineSyncQueueService::unsettledEvents(),
        };
    };
    Task(this).run(read, [this](const Standing& standing) { showStanding(standing); });
}

// Pending items take the headline before conflicts do. With 3 pending and 2 conflicts it reads "3
// işlem eşleşme bekliyor", and the 2 conflicts appear in the warning banner below it.
void OfflineSyncScreen::showStanding(const Standing& standing) {
    const bool isWaiting = standing.pending > 0;
    if (isWaiting) {
        cloud_->setIcon("cloud_upload", theme::warning);
        headline_->setText(QString("%1 işlem eşleşme bekliyor").arg(standing.pending));
    } else if (standing.conflicts > 0) {
        // A conflict is never sent again, so it is not waiting; but it did not reach the call computer
        // either.
        cloud_->setIcon("sync_problem", theme::danger);
        headline_->setText(
            QString("%1 işlem çakışma nedeniyle çağrı bilgisayarına aktarılmadı").arg(standing.conflicts));
    } else {
        cloud_->setIcon("cloud_done", theme::success);
        headline_->setText("Tüm çevrimdışı işlemler eşleşti");
    }
    unsettled_->setRecords(standing.unsettled, unsettledRow);
    unsettled_->setVisible(!standing.unsettled.empty());
    // The page is set anew after each successful exchange, so an old warning has to go before the
    // counts decide whether a new one is needed.
    warning_->clear();
    if (standing.conflicts > 0 || standing.errors > 0) {
        warning_->setMessage(
            QString(
                "Kontrol gerekli: %1 çakışma, %2 aktarım hatası. Çakışan kayıt çağrı bilgisayarındaki daha yeni verinin üzerine yazılmaz.")
                .arg(standing.conflicts)
                .arg(standing.errors),
            Banner::Tone::Danger);
    }
    skipped_->clear();
    if (standing.skippedPupils > 0) {
        skipped_->setMessage(
            QString(
                "Çağrı bilgisayarından gelen %1 öğrenci kaydı, zamanı okunamadığı için son eşleştirmede atlandı; diğer veriler alındı.")
                .arg(standing.skippedPupils),
            Banner::Tone::Warning);
    }
    username_->setValue(standing.username);
    // Only pending items switch the button on: with 0 pending and 2 conflicts it stays off.
    syncButton_->setEnabled(isWaiting);
}

void OfflineSyncScreen::synchronize() {
    // The colour is set back as well, because a failed attempt leaves this line in the danger
    // colour.
    status_->colored(theme::muted)->setText("Çağrı bilgisayarı aranıyor ve kayıtlar eşleştiriliyor…");
    const auto finish = [this](const OfflineSyncResult& result) {
        // The password is cleared only after success. After a failure it stays in the field for
        // another try.
        password_->setValue({});
        status_->setText(QString("Sunucu %1 • %2 kayıt eşleşti • %3 çakışma • %4 hata")
                             .arg(result.server)
                             .arg(result.synced)
                             .arg(result.conflicts)
                             .arg(result.failed));
        // load() leaves status_ alone, so the figures just written stay visible while the rest of
        // the page is refreshed.
        load();
    };
    // Name and password are copied out of the fields before the job starts, so syncNow() works
    // without touching a widget. A failure changes the status line and does not call load().
    Task(this)
        .busy(syncButton_, "Eşleştiriliyor…")
        .onFailure(
            [this](const Failure& failure) { status_->colored(theme::danger)->setText(failure.message()); })
        .run([username = username_->value(),
              password = password_->value()] { return OfflineSyncService::syncNow(username, password); },
             finish);
}

} // namespace merovia
