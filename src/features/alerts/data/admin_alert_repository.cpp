/*
 * Stores the administration's alerts and moves them between open and resolved. The operations
 * behind the screen first demand the system right, and their changes write an audit entry in the
 * same transaction. The static ones take their time from the caller and write no audit entry.
 */
#include "features/alerts/data/admin_alert_repository.h"

#include "base/clock.h"

namespace merovia {
namespace {

AdminAlert readAlert(const Row& row) {
    return {
        .id = row.integer("id"),
        .content = {.type = row.text("alert_type"),
                    .title = row.text("title"),
                    .details = row.text("details")},
        .isResolved = row.flag("is_resolved"),
        .createdAt = row.text("created_at"),
    };
}

AuditEntry auditEntry(const QString& action, Id alertId, const AppUser& user, const Timestamp& time) {
    return {.action = action,
            .category = "UYARI",
            .details = QString("Uyari=%1").arg(alertId),
            .actorUsername = user.username,
            .createdAt = time};
}

} // namespace

std::vector<AdminAlert> AdminAlertRepository::getAlerts(Resolved resolved) const {
    guard().requireManageSystem();
    // A true parameter lets every row through, a false one leaves the open rows. Since is_resolved
    // sorts 0 before 1, the limit cuts resolved alerts before open ones.
    return database().query(R"(
        SELECT * FROM admin_alerts
        WHERE ? OR is_resolved = 0
        ORDER BY is_resolved, created_at DESC, id DESC
        LIMIT 500)",
                            {resolved == Resolved::Show}, readAlert);
}

void AdminAlertRepository::setResolved(Id alertId, bool isResolved) const {
    const AppUser user = guard().requireManageSystem();
    const Timestamp now = Clock::now();
    // Opening an alert again writes null here, so no old resolution time stays behind.
    const auto resolvedAt = isResolved ? std::optional(now) : std::nullopt;
    database().transaction([&] {
        // An unknown id changes no row, and the throw comes before the audit entry is written.
        if (database().update("admin_alerts", {{"is_resolved", isResolved}, {"resolved_at", resolvedAt}},
                              "id = ?", {alertId}) != 1)
            throw StateError("Uyarı kaydı bulunamadı.");
        audit(auditEntry(isResolved ? "UYARI_COZULDU" : "UYARI_YENIDEN_ACILDI", alertId, user, now));
    });
}

void AdminAlertRepository::createTestAlert() const {
    const AppUser user = guard().requireManageSystem();
    const Timestamp now = Clock::now();
    const AlertContent content = {
        .type = AlertTypes::test,
        .title = "Test idare uyarısı",
        .details = "Uyarı merkezinin görünümü ve çözüm akışı test ediliyor.",
    };
    // The audit entry needs the new alert's id, so raise runs first, as its argument.
    database().transaction(
        [&] { audit(auditEntry("TEST_UYARISI_OLUSTURULDU", raise(content, now), user, now)); });
}

Id AdminAlertRepository::raise(const AlertContent& content, const Timestamp& time) {
    return database().insert("admin_alerts", {
                                                 {"alert_type", content.type},
                                                 {"title", content.title},
                                                 {"details", content.details},
                                                 {"is_resolved", false},
                                                 {"created_at", time},
                                             });
}

void AdminAlertRepository::raiseUnlessOpen(const AlertContent& content, const Timestamp& time) {
    // The test and the insert share one transaction. Title and time play no part in the
    // comparison, so an alert that differs only there counts as the same one, while a resolved one
    // does not block a new alert.
    database().transaction([&] {
        if (!database().exists(
                "SELECT 1 FROM admin_alerts WHERE is_resolved = 0 AND alert_type = ? AND details = ?",
                {content.type, content.details}))
            raise(content, time);
    });
}

void AdminAlertRepository::resolveUnansweredCall(Id callId, const Timestamp& time) {
    // Finds the alert by its exact details, such as "Cagri=42" for call 42, so it must have been
    // raised with unansweredCallDetails. Alerts already resolved keep their time, and finding none
    // is no error.
    database().update("admin_alerts", {{"is_resolved", true}, {"resolved_at", time}},
                      "is_resolved = 0 AND alert_type = ? AND details = ?",
                      {AlertTypes::unansweredCall, unansweredCallDetails(callId)});
}

} // namespace merovia
