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

    /// When an event's change counts as made. An offline PC whose clock runs ahead dates its changes after
    /// this computer's clock; stored so, a record would be newer than every change made here until that time
    /// came, and one dated years ahead would refuse them for good. Such a change is dated now instead: its
    /// time only orders changes, and the PC's clock cannot say when it was really made.
    static Timestamp changeTime(const Timestamp& eventTime, const Timestamp& now) {
        return std::min(eventTime.toUtc(), now.toUtc());
    }

    /// Whether the stored record was changed after the event. A stored time after this computer's clock was
    /// never a time of this computer's; as a time that cannot be read, it lets the event win.
    static bool isNewer(const std::optional<Timestamp>& storedTime, const Timestamp& changeTime,
                        const Timestamp& now) {
        return storedTime && *storedTime <= now && *storedTime > changeTime;
    }

    /// The answer to an event that was applied before.
    static Json alreadyProcessed() { return {{"ok", true}, {"already_processed", true}}; }

    /// The answer to an event that is older than what is stored.
    static Json conflict(const QString& message) {
        return {{"ok", false}, {"conflict", true}, {"message", message}};
    }
};

} // namespace merovia
