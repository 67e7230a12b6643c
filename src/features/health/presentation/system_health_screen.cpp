/*
 * Shows a snapshot of the installation as cards and runs the recovery actions those cards offer. A
 * refresh collects the snapshot and rebuilds the cards, whose commands lead back into this screen.
 * Backup, restore and cancel share one way of starting a task, which covers the screen while it
 * runs, and they refresh after success so that the cards follow the new state. Whether a snapshot
 * has been shown before decides how loading and failure of a refresh appear.
 */
#include "features/health/presentation/system_health_screen.h"

#include "core/logging/runtime_log_service.h"
#include "core/platform/uri_launcher.h"
#include "features/health/presentation/health_cards.h"
#include "features/health/presentation/test_reset_dialog.h"
#include "features/health/services/recovery_actions.h"
#include "features/health/services/system_health_service.h"
#include "ui/kit.h"

#include <QFileInfo>
#include <QGridLayout>

namespace merovia {

using namespace ui;

namespace {

constexpr int contentWidth = 1100;

Card* busyLayer() {
    QColor veil = theme::page;
    veil.setAlphaF(0.7F);
    auto* layer = new Card(aligned(new Spinner, Qt::AlignCenter));
    layer->colored(veil)->hide();
    return layer;
}

// Both widgets take grid cell 0, 0, so they overlap and share the same area instead of standing
// side by side.
QLayout* stacked(QWidget* below, QWidget* above) {
    auto* layout = new QGridLayout;
    layout->addWidget(below, 0, 0);
    layout->addWidget(above, 0, 0);
    return layout;
}

} // namespace

// Members are initialised in the order the class declares them. The load view is built around
// cards_, so cards_ must stay declared before it.
SystemHealthScreen::SystemHealthScreen()
    : Page("Sistem Sağlığı ve Veri Kurtarma"),
      refreshButton_(iconButton("Yenile", "refresh", [this] { refresh(); })),
      cards_(new Slot),
      loadView_(new LoadView(scrolling(column({centered(cards_, contentWidth), stretch()}),
                                       {theme::pagePadding, theme::gap, theme::pagePadding, theme::gap}))),
      busyLayer_(busyLayer()) {
    addTitleAction(refreshButton_);
    setEdgeToEdgeBody(stacked(loadView_, busyLayer_));
    loadView_->setRetry("Tekrar Dene", [this] { refresh(); });
    loadView_->setOnFailure([this](const Failure& failure) { refreshFailed(failure); });
    // Comes last, so that the retry and failure handlers are in place before the first load can
    // fail.
    refresh();
}

void SystemHealthScreen::refresh() {
    // Before the first snapshot there are no cards worth keeping in view. Later refreshes skip
    // this step.
    if (!hasSnapshot_)
        loadView_->showLoading();
    loadView_->refresh(SystemHealthService::collect,
                       [this](const SystemHealthSnapshot& snapshot) { showSnapshot(snapshot); });
}

void SystemHealthScreen::showSnapshot(const SystemHealthSnapshot& snapshot) {
    // The restore and the test reset pass through a question first; the other commands act at
    // once.
    const HealthCommands commands = {
        .createBackup = [this] { createBackup(); },
        .scheduleRestore = [this](const DatabaseBackupInfo& backup) { confirmRestore(backup); },
        .cancelRestore = [this] { cancelRestore(); },
        .scheduleTestReset = [this] { (new TestResetDialog(this, [this] { scheduleTestReset(); }))->open(); },
        .openFolder = [this](const QString& path) { openFolder(path); },
    };
    cards_->setContent(column(healthCards(snapshot, commands)));
    hasSnapshot_ = true;
}

void SystemHealthScreen::refreshFailed(const Failure& failure) {
    RuntimeLogService::postError("SISTEM_SAGLIK_EKRANI", failure);
    // Older cards are still useful, so they are brought back and the failure is told beside them.
    // Without any, the load view is left with its own retry.
    if (hasSnapshot_) {
        loadView_->showContent();
        showFailure(this, failure.message());
    }
}

void SystemHealthScreen::createBackup() {
    beginAction("Yedek oluşturulamadı")
        .lane(Lane::Devices)
        .run([] { return RecoveryActions().createBackup(); },
             [this](const OptionalText& path) {
                 // A missing path is an answer and not an exception, so it has to be reported
                 // here. Exceptions go to the dialog that beginAction sets up.
                 if (path)
                     showSuccess(this, "Doğrulanmış veritabanı yedeği oluşturuldu: " + *path);
                 else
                     showFailure(this, "Yedek oluşturulamadı.");
                 refresh();
             });
}

void SystemHealthScreen::confirmRestore(const DatabaseBackupInfo& backup) {
    const Question question = {
        .title = "Yedekten geri yükleme",
        .text =
            backup.fileName +
            " yedeği bir sonraki program açılışında geri yüklenecek. Mevcut veritabanının otomatik geri dönüş yedeği alınacak. İşlemden önce diğer Merovia pencerelerini ve Şifre Terminalini tamamen kapatmanız gerekir.",
        .confirmLabel = "Geri Yüklemeyi Hazırla",
    };
    // Nothing is scheduled until the question is confirmed. The backup is captured by value, so
    // the callback does not depend on the caller's reference still being valid by then.
    confirm(this, question, [this, backup] { scheduleRestore(backup); });
}

void SystemHealthScreen::scheduleRestore(const DatabaseBackupInfo& backup) {
    const auto announce = [this](const PendingDatabaseRestore& restore) {
        tellNextSteps(
            "Geri yükleme hazır",
            restore.sourceName +
                " doğrulandı ve güvenli alana kopyalandı. Şimdi Şifre Terminalini tepsi menüsünden Tamamen Kapatın, açık Merovia pencerelerini kapatın ve programı yeniden açın. Geri yükleme açılıştan önce uygulanacaktır.");
        // Collects again, because the snapshot now has a pending restore to show.
        refresh();
    };
    beginAction("Geri yükleme hazırlanamadı")
        .run([backup] { return RecoveryActions().scheduleRestore(backup); }, announce);
}

void SystemHealthScreen::cancelRestore() {
    beginAction("İptal edilemedi")
        .run([] { RecoveryActions().cancelRestore(); },
             [this] {
                 showSuccess(this, "Bekleyen geri yükleme iptal edildi.");
                 refresh();
             });
}

// No refresh follows, unlike after a restore: the collected snapshot carries no entry for a
// pending reset.
void SystemHealthScreen::scheduleTestReset() {
    const auto announce = [this] {
        tellNextSteps(
            "Sifirlama hazir",
            "Acik Sifre Terminalini tepsi menusunden Tamamen Kapat secenegi ile kapatin. Diger Merovia pencerelerini de kapatip programi yeniden acin. Temiz deneme veritabani otomatik olusturulacak.");
    };
    beginAction("Sifirlama hazirlanamadi").run([] { RecoveryActions().scheduleTestReset(); }, announce);
}

void SystemHealthScreen::openFolder(const QString& path) {
    Task(this).onFailure(showErrorAs("Klasör açılamadı")).run([path] {
        const QFileInfo target(path);
        // For a file the folder around it is opened, so C:/data/a.db leads to C:/data. A path that
        // is no existing file is passed on unchanged.
        WindowsUriLauncher::openFolder(target.isFile() ? target.path() : path);
    });
}

// Callers add their work with run on the returned task, so the layer is already requested before
// the work is started.
Task SystemHealthScreen::beginAction(const QString& failureTitle) {
    // The pressed button is about to be disabled, which would send the keyboard out of the screen.
    setFocus();
    busyLayer_->show();
    return Task(this)
        .disables({refreshButton_, cards_})
        .finally([this] { busyLayer_->hide(); })
        .onFailure(showErrorAs(failureTitle));
}

// Only builds the handler. The title is captured by value because the handler runs after the
// caller has returned.
FailureHandler SystemHealthScreen::showErrorAs(const QString& title) {
    return [this, title](const Failure& failure) { inform(this, title, failure.message()); };
}

void SystemHealthScreen::tellNextSteps(const QString& title, const QString& steps) {
    auto* dialog = new Dialog(this, title);
    dialog->setContent({text(steps)});
    // Keeps a stray click from closing the steps before they have been read.
    dialog->setDismissedByOutsideClick(false);
    dialog->addDefaultButton("Tamam", {}, [dialog] { dialog->finish(); });
    dialog->open();
}

} // namespace merovia
