/*
 * Turns outbox rows into items ready for display and gives each stored status its Turkish label.
 */
#include "features/notifications/domain/notification.h"

#include "data/database/row.h"

namespace merovia {
namespace {

/// The first entries of a JSON object; anything else as it was stored.
QString summarizePayload(const QString& stored) {
    constexpr int shownEntries = 3;
    const std::optional<Json> payload = tryParseJson(stored.toUtf8());
    if (!payload || !payload->is_object())
        return stored;

    QStringList entries;
    for (const auto& entry : payload->items()) {
        // An object with five entries yields its first three, joined as "key: value • key: value •
        // key: value".
        if (entries.size() == shownEntries)
            break;
        entries << QString::fromStdString(entry.key()) + ": " +
                       optionalTextOf(entry.value()).value_or("null");
    }
    return entries.join(" • ");
}

} // namespace

const Vocabulary& NotificationStatuses::all() {
    // Built on the first call and shared from then on, so a caller that wants more entries adds
    // them to a copy.
    static const Vocabulary statuses = {
        {waiting, "Bekliyor"},
        {failed, "Başarısız"},
        {sent, "Gönderildi"},
        {cancelled, "İptal"},
    };
    return statuses;
}

// A blank subject gives way to the event type, and a blank event type to a fixed word, so the
// title is never blank. A null status reads as waiting.
NotificationItem NotificationItem::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .title = nullIfBlank(row.optionalText("subject"))
                     .value_or(nullIfBlank(row.optionalText("event_type")).value_or("Bildirim")),
        .channel = row.text("channel"),
        .status = row.optionalText("status").value_or(NotificationStatuses::waiting),
        .recipient = nullIfBlank(row.optionalText("recipient")),
        .payloadSummary = summarizePayload(row.text("payload_json")),
    };
}

} // namespace merovia
