/*
 * Shows the alerts as cards, each with one button that turns its state around. The toggle, the
 * refresh button and every successful change lead back to load, which fetches the list again, so
 * the cards come from the database and are not edited in place.
 */
#include "features/alerts/presentation/admin_alert_screen.h"

#include "features/alerts/data/admin_alert_repository.h"

namespace merovia {
namespace {

/// The stored time as the other screens show times, "29.12.2026 13:33"; a text that is no time stays as it
/// is.
QString shownTime(const QString& stored) {
    // Only the display changes here; sorting by time has already been done by the query on the
    // stored text.
    const std::optional<Timestamp> time = Timestamp::tryParse(stored);
    return time ? time->toDisplay() : stored;
}

} // namespace

using namespace ui;

// The members are built in the order of their declaration, and content_ wraps list_, so list_ has
// to stay declared before it.
AdminAlertScreen::AdminAlertScreen()
    : Page("İdare Uyarıları"),
      testButton_(outlinedButton("Test uyarısı oluştur", "add_alert", [this] { createTestAlert(); })),
      showResolved_(new Toggle({.label = "Çözülmüş uyarıları göster", .onChange = [this](bool) { load(); }})),
      list_(new CardList("task_alt", "Açık idare uyarısı bulunmuyor.")),
      content_(new LoadView(list_, "Uyarılar açılamadı:\n")) {
    addTitleAction(testButton_);
    addTitleAction(iconButton("Yenile", "refresh", [this] { load(); }));
    setBody(column({new Card(showResolved_, theme::gap), grow(content_)}));
    load();
}

void AdminAlertScreen::load() {
    using Resolved = AdminAlertRepository::Resolved;
    // The toggle is read here and its value captured, so the loading function itself touches no
    // widget.
    const Resolved resolved = showResolved_->isChecked() ? Resolved::Show : Resolved::Hide;
    content_->load([resolved] { return AdminAlertRepository().getAlerts(resolved); },
                   [this](const std::vector<AdminAlert>& alerts) {
                       list_->setRecords(alerts, std::bind_front(&AdminAlertScreen::rowOf, this));
                   });
}

void AdminAlertScreen::createTestAlert() {
    Task(this).busy(testButton_).run([] { AdminAlertRepository().createTestAlert(); }, [this] { load(); });
}

void AdminAlertScreen::setResolved(Id alertId, bool isResolved) {
    Task(this).run([=] { AdminAlertRepository().setResolved(alertId, isResolved); }, [this] { load(); });
}

CardRow AdminAlertScreen::rowOf(const AdminAlert& alert) {
    // Copies the alert, as the button may be pressed long after the reference has ended. The
    // target state is the opposite of the one this row shows.
    const auto toggle = [this, alert] { setResolved(alert.id, !alert.isResolved); };
    return {
        .icon = alert.isResolved ? "check_circle" : "warning",
        .color = alert.isResolved ? theme::success : theme::warning,
        .title = alert.content.title.isEmpty() ? "Uyarı" : alert.content.title,
        .lines = {alert.content.type + " • " + shownTime(alert.createdAt)},
        .body = alert.content.details,
        .actions = {alert.isResolved ? RowAction{"Yeniden Aç", "undo", toggle}
                                     : RowAction{"Çözüldü", "check", toggle, ButtonKind::Tonal}},
    };
}

} // namespace merovia
