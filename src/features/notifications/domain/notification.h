#pragma once

#include "base/text.h"
#include "base/vocabulary.h"
#include "data/database/sql_value.h"

namespace merovia {

class Row;

/// Where an item of the notification outbox stands.
namespace NotificationStatuses {

inline constexpr const char* waiting = "BEKLIYOR";
inline constexpr const char* failed = "BASARISIZ";
inline constexpr const char* sent = "GONDERILDI";
inline constexpr const char* cancelled = "IPTAL";

const Vocabulary& all();

} // namespace NotificationStatuses

/// The ways on which a message can leave the school.
namespace NotificationChannels {

inline constexpr const char* email = "EMAIL";
inline constexpr const char* whatsApp = "WHATSAPP";
inline constexpr const char* emailAndWhatsApp = "EMAIL_WHATSAPP";

} // namespace NotificationChannels

/// One queued notification.
struct NotificationItem {
    Id id = 0;
    QString title; ///< the subject, else the event type
    QString channel;
    QString status;
    OptionalText recipient;
    QString payloadSummary;

    static NotificationItem fromRow(const Row& row);
};

/// Who is to be notified, and on which channels.
struct NotificationSettings {
    bool emailEnabled = false;
    QString emailRecipient;
    bool whatsAppEnabled = false;
    QString whatsAppRecipient;
};

/// How many items of the whole outbox stand in each status.
struct NotificationSummary {
    qint64 waiting = 0;
    qint64 failed = 0;
    qint64 sent = 0;
    qint64 cancelled = 0;
};

} // namespace merovia
