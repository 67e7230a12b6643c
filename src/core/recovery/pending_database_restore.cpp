#include "core/recovery/pending_database_restore.h"

#include "base/errors.h"

namespace merovia {

PendingDatabaseRestore PendingDatabaseRestore::fromJson(const Json& json) {
    if (!json.is_object())
        throw FormatError("Talep JSON nesnesi değil.");

    const auto text = [&json](const char* key) { return textOf(member(json, key)).trimmed(); };
    const std::optional<Timestamp> scheduledAt = Timestamp::tryParse(text("scheduled_at"));
    const PendingDatabaseRestore restore = {
        .sourceName = text("source_name"),
        .stagedPath = text("staged_path"),
        .sha256 = text("sha256").toLower(),
        .scheduledAt = scheduledAt.value_or(Timestamp()),
    };
    if (restore.sourceName.isEmpty() || restore.stagedPath.isEmpty() || !scheduledAt ||
        !matchesWhole(restore.sha256, "[a-f0-9]{64}"))
        throw FormatError("Geri yükleme talebi geçersiz.");
    return restore;
}

Json PendingDatabaseRestore::toJson() const {
    return {
        {"source_name", sourceName},
        {"staged_path", stagedPath},
        {"sha256", sha256},
        {"scheduled_at", scheduledAt.toIso()},
    };
}

} // namespace merovia
