#pragma once

#include "data/database/database.h"
#include "features/notifications/domain/notification.h"

namespace merovia {

/// What a notification is about and whom it is for.
struct NewNotification {
    QString eventType;
    QString entityType;
    std::optional<Id> entityId;
    QString channel = NotificationChannels::emailAndWhatsApp;
    OptionalText recipient;
    OptionalText subject;
    Json payload;
    Timestamp createdAt;
};

/// The queue of notifications as other features see it. It joins the caller's transaction, and rights and
/// audit records are the caller's business.
class NotificationOutbox {
public:
    static void enqueue(Database& database, const NewNotification& notification);

    /// Removes the notifications about a row that is being deleted.
    static void removeAbout(Database& database, const QString& entityType, Id entityId);
};

} // namespace merovia
