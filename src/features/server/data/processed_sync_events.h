#pragma once

#include "core/security/repository.h"

namespace merovia {

/// The events of offline management PCs that have been applied. Use it inside the event's transaction, so
/// that one sent again after a lost answer changes nothing.
class ProcessedSyncEvents : public Repository {
public:
    /// An event's id is a time and a random number; its times are ISO-8601 texts.
    static constexpr TextRule eventIdRule = {100};
    static constexpr TextRule timeRule = {40};

    static bool contains(const QString& eventId) {
        return database().exists("SELECT 1 FROM processed_sync_events WHERE event_id = ?", {eventId});
    }

    static void add(const QString& eventId, const Timestamp& time) {
        database().insert("processed_sync_events",
                          {{"event_id", eventId}, {"source_device", "YONETIM"}, {"processed_at", time}},
                          Database::OnConflict::Ignore);
    }

    /// The answer to an event that was applied before.
    static Json alreadyProcessed() { return {{"ok", true}, {"already_processed", true}}; }

    /// The answer to an event that is older than what is stored.
    static Json conflict(const QString& message) {
        return {{"ok", false}, {"conflict", true}, {"message", message}};
    }
};

} // namespace merovia
