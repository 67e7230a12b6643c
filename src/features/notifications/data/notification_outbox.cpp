/*
 * Inserts and deletes rows of notification_outbox through the Database it is handed and opens no
 * transaction itself.
 */
#include "features/notifications/data/notification_outbox.h"

namespace merovia {

void NotificationOutbox::enqueue(Database& database, const NewNotification& notification) {
    // A new row starts out waiting with no attempts, and both timestamps take the creation time.
    const SqlColumns columns = {
        {"event_type", notification.eventType},
        {"entity_type", notification.entityType},
        {"entity_id", notification.entityId},
        {"channel", notification.channel},
        {"recipient", notification.recipient},
        {"subject", notification.subject},
        {"payload_json", toJsonText(notification.payload)},
        {"status", NotificationStatuses::waiting},
        {"attempts", 0},
        {"created_at", notification.createdAt},
        {"updated_at", notification.createdAt},
    };
    database.insert("notification_outbox", columns);
}

void NotificationOutbox::removeAbout(Database& database, const QString& entityType, Id entityId) {
    // Rows are matched whatever their status. One queued without an entity id is never matched,
    // since null equals nothing in SQL.
    database.execute("DELETE FROM notification_outbox WHERE entity_type = ? AND entity_id = ?",
                     {entityType, entityId});
}

} // namespace merovia
