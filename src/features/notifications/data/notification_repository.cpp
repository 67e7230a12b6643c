/*
 * Reads and changes the notification queue and its settings for users whom the guard lets manage
 * the system. Public methods pass that check before they touch the data: createTestItem through
 * getSettings, retryItem and cancelItem through changeItem. Saved settings and changed items share
 * a transaction with their audit record, so neither is stored without the other. Test items go in
 * through NotificationOutbox::enqueue, which gives them their starting state.
 */
#include "features/notifications/data/notification_repository.h"

#include "base/clock.h"
#include "core/format/turkish_phone.h"
#include "core/settings/system_settings.h"
#include "features/notifications/data/notification_outbox.h"

namespace merovia {
namespace {

constexpr const char* auditCategory = "BILDIRIM";
constexpr const char* emailEnabledKey = "notification_email_enabled";
constexpr const char* emailRecipientKey = "notification_email_recipient";
constexpr const char* whatsAppEnabledKey = "notification_whatsapp_enabled";
constexpr const char* whatsAppRecipientKey = "notification_whatsapp_recipient";

// Picks the stored recipient of a single channel. The combined emailAndWhatsApp is refused with an
// ArgumentError, since it has no one recipient, and a recipient of nothing but spaces counts as
// missing.
QString requireRecipient(const NotificationSettings& settings, const QString& channel) {
    const bool isEmail = channel == NotificationChannels::email;
    if (!isEmail && channel != NotificationChannels::whatsApp)
        throw ArgumentError("Geçersiz bildirim kanalı.");
    const QString recipient = (isEmail ? settings.emailRecipient : settings.whatsAppRecipient).trimmed();
    if (recipient.isEmpty())
        throw StateError(isEmail ? "Önce alıcı e-posta adresini kaydedin."
                                 : "Önce WhatsApp alıcı numarasını kaydedin.");
    return recipient;
}

} // namespace

std::vector<NotificationItem> NotificationRepository::getItems(const OptionalText& status) const {
    guard().requireManageSystem();
    // The one bound value serves both uses of ?1. When it is null the first condition holds for
    // each row and nothing is filtered out. The id settles the order of rows created at the same
    // moment.
    return database().query(R"(
        SELECT * FROM notification_outbox
        WHERE ?1 IS NULL OR status = ?1
        ORDER BY created_at DESC, id DESC LIMIT 500)",
                            {status}, NotificationItem::fromRow);
}

NotificationSummary NotificationRepository::getSummary() const {
    using namespace NotificationStatuses;
    guard().requireManageSystem();
    const auto read = [](const Row& row) -> NotificationSummary {
        return {row.integer("waiting"), row.integer("failed"), row.integer("sent"), row.integer("cancelled")};
    };
    // A comparison yields 1 or 0, so each SUM counts the rows of one status: two waiting rows and
    // one sent row give 2, 0, 1, 0. The bound statuses must keep the order of the aliases, which
    // are the names that read asks for.
    return *database().queryOne(R"(
        SELECT SUM(status = ?) AS waiting, SUM(status = ?) AS failed,
               SUM(status = ?) AS sent, SUM(status = ?) AS cancelled
        FROM notification_outbox)",
                                {waiting, failed, sent, cancelled}, read);
}

NotificationSettings NotificationRepository::getSettings() const {
    guard().requireManageSystem();
    // A switch is on only if the stored text equals boolText(true), so a setting that was never
    // saved reads as off. A missing recipient reads as empty text.
    return {
        .emailEnabled = SystemSettings::read(emailEnabledKey) == boolText(true),
        .emailRecipient = SystemSettings::read(emailRecipientKey).value_or(""),
        .whatsAppEnabled = SystemSettings::read(whatsAppEnabledKey) == boolText(true),
        .whatsAppRecipient = SystemSettings::read(whatsAppRecipientKey).value_or(""),
    };
}

void NotificationRepository::saveSettings(const NotificationSettings& settings) const {
    const AppUser user = guard().requireManageSystem();
    const Timestamp now = Clock::now();
    // A blank number is stored as empty text, which clears the recipient. Any other is normalized
    // before the transaction opens, so if that throws, no setting has been changed.
    const QString number = isBlank(settings.whatsAppRecipient)
                               ? QString("")
                               : TurkishPhoneNormalizer::normalize(settings.whatsAppRecipient);
    const QString emailEnabled = boolText(settings.emailEnabled);
    const QString whatsAppEnabled = boolText(settings.whatsAppEnabled);
    // The four settings belong together: if one write or the audit record throws, none of them
    // should remain.
    database().transaction([&] {
        SystemSettings::write(emailEnabledKey, emailEnabled, now);
        SystemSettings::write(emailRecipientKey, settings.emailRecipient.trimmed(), now);
        SystemSettings::write(whatsAppEnabledKey, whatsAppEnabled, now);
        SystemSettings::write(whatsAppRecipientKey, number, now);
        // The audit text tells how the switches stand but leaves out the recipients.
        audit({"BILDIRIM_AYARLARI_GUNCELLENDI", auditCategory,
               QString("Eposta=%1; WhatsApp=%2").arg(emailEnabled, whatsAppEnabled), user.username, now});
    });
}

void NotificationRepository::createTestItem(const QString& channel) const {
    // Reading the settings here is also the rights check of this method, because enqueue makes
    // none.
    const QString recipient = requireRecipient(getSettings(), channel);
    const Timestamp now = Clock::now();
    const NewNotification item = {
        .eventType = "TEST_BILDIRIMI",
        .entityType = "SYSTEM",
        .channel = channel,
        .recipient = recipient,
        .subject = "Merovia test bildirimi",
        .payload = {{"message", "Bildirim kuyruğu başarıyla çalışıyor."}, {"created_at", now.toIso()}},
        .createdAt = now,
    };
    NotificationOutbox::enqueue(database(), item);
}

void NotificationRepository::retryItem(Id id) const {
    // Wipes what earlier attempts left behind, so the item stands in the queue like a new one,
    // with no error and no planned time for the next attempt.
    const SqlColumns freshStart = {
        {"status", NotificationStatuses::waiting},
        {"attempts", 0},
        {"last_error", std::nullopt},
        {"next_attempt_at", std::nullopt},
    };
    changeItem(id, freshStart, "BILDIRIM_YENIDEN_SIRAYA_ALINDI");
}

void NotificationRepository::cancelItem(Id id) const {
    changeItem(id, {{"status", NotificationStatuses::cancelled}}, "BILDIRIM_IPTAL_EDILDI");
}

// Shared by retryItem and cancelItem. The columns come by value because updated_at is added to
// them here, with the same time as the audit record.
void NotificationRepository::changeItem(Id id, SqlColumns columns, const QString& auditAction) const {
    const AppUser user = guard().requireManageSystem();
    const Timestamp now = Clock::now();
    columns.push_back({"updated_at", now});
    database().transaction([&] {
        // An unknown id updates no row. Throwing inside the transaction keeps the audit from
        // recording a change that never happened.
        if (database().update("notification_outbox", columns, "id = ?", {id}) != 1)
            throw StateError("Bildirim kaydı bulunamadı.");
        audit({auditAction, auditCategory, QString("Bildirim=%1").arg(id), user.username, now});
    });
}

} // namespace merovia
