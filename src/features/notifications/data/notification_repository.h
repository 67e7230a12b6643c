#pragma once

#include "core/security/repository.h"
#include "features/notifications/domain/notification.h"

namespace merovia {

/// The notification outbox and its settings, for those who manage the system.
class NotificationRepository : public Repository {
public:
    using Repository::Repository;

    /// The newest 500 items of a status, or of all.
    std::vector<NotificationItem> getItems(const OptionalText& status = {}) const;
    NotificationSummary getSummary() const;

    NotificationSettings getSettings() const;
    void saveSettings(const NotificationSettings& settings) const;

    /// Queues an item for the stored recipient of that channel, whether or not the channel is switched on.
    void createTestItem(const QString& channel) const;

    void retryItem(Id id) const;
    void cancelItem(Id id) const;

private:
    void changeItem(Id id, SqlColumns columns, const QString& auditAction) const;
};

} // namespace merovia
