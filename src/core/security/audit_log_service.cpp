/*
 * Appends audit records to a hash chain and checks that chain. write takes the newest chained
 * hash, or GENESIS for the first record, hashes it together with the new content and stores both
 * hashes. verify walks the table in id order, recalculates each chained hash and carries it
 * forward as the link that the next record must name. Both sides go through calculateHash, so they
 * must feed it exactly the same texts.
 */
#include "core/security/audit_log_service.h"

#include "base/clock.h"
#include "base/crypto.h"

namespace merovia {
namespace {

constexpr const char* genesis = "GENESIS";
constexpr const char* systemActor = "SYSTEM";

struct StoredRecord {
    Id id;
    // False for records from before the chain; they have no link to check.
    bool isChained;
    AuditLogService::HashedContent content;
    QString entryHash;

    static StoredRecord fromRow(const Row& row) {
        return {
            .id = row.integer("id"),
            .isChained = row.flag("integrity_version"),
            .content = {.previousHash = row.text("previous_hash"),
                        .category = row.text("category"),
                        .action = row.text("action"),
                        .details = row.text("details"),
                        .actorUsername = row.optionalText("actor_username").value_or(systemActor),
                        .createdAt = row.text("created_at")},
            .entryHash = row.text("entry_hash"),
        };
    }
};

/// Reads a page at a time, so that a long trail never keeps the connection from other work.
std::vector<StoredRecord> recordsFrom(Database& database, Id firstId) {
    // Starts at an id instead of an offset, so each page continues right after the last record
    // seen.
    return database.query("SELECT * FROM audit_logs WHERE id >= ? ORDER BY id LIMIT 1000", {firstId},
                          StoredRecord::fromRow);
}

// The link is checked before the content. With records A, B and C, removing B makes C fail,
// because it names B's hash where A's is expected; editing B's details makes B itself fail on its
// content.
OptionalText faultOf(const StoredRecord& record, const QString& expectedPreviousHash) {
    if (record.content.previousHash != expectedPreviousHash)
        return QString("Kayıt zinciri %1 numaralı satırda kopmuş.").arg(record.id);
    if (!crypto::constantTimeEquals(AuditLogService::calculateHash(record.content).toUtf8(),
                                    record.entryHash.toUtf8()))
        return QString("%1 numaralı işlem kaydının içeriği değiştirilmiş olabilir.").arg(record.id);
    return std::nullopt;
}

} // namespace

Id AuditLogService::write(Database& database, const AuditEntry& entry) const {
    // Taken before the transaction starts, so the session's mutex is never waited for inside it.
    const std::optional<AppUser> user = session_->currentUser();
    return database.transaction([&] {
        // Reading the newest hash and inserting the record must stay in one transaction; otherwise
        // two writers could both link to the same predecessor.
        const OptionalText newestHash = database.text(R"(
            SELECT entry_hash FROM audit_logs
            WHERE integrity_version = 1 AND entry_hash IS NOT NULL
            ORDER BY id DESC LIMIT 1)");
        // The hash covers these very texts, and the insert stores them unchanged. The time is
        // therefore turned into text once, here, and not again for the column.
        const HashedContent content = {
            .previousHash = newestHash.value_or(genesis),
            .category = entry.category,
            .action = entry.action,
            .details = entry.details,
            .actorUsername = entry.actorUsername.value_or(user ? user->username : systemActor),
            .createdAt = entry.createdAt.value_or(Clock::now()).toIso(),
        };
        return database.insert("audit_logs", {
                                                 {"category", content.category},
                                                 {"action", content.action},
                                                 {"details", content.details},
                                                 {"actor_username", content.actorUsername},
                                                 {"previous_hash", content.previousHash},
                                                 {"entry_hash", calculateHash(content)},
                                                 {"integrity_version", 1},
                                                 {"created_at", content.createdAt},
                                             });
    });
}

// Field names and the JSON form are part of the hash. Changing either, or adding a field, makes
// every record chained so far fail verify.
QString AuditLogService::calculateHash(const HashedContent& content) {
    const Json canonical = {
        {"previous_hash", content.previousHash},
        {"category", content.category},
        {"action", content.action},
        {"details", content.details},
        {"actor_username", content.actorUsername},
        {"created_at", content.createdAt},
    };
    return crypto::sha256Hex(toJsonBytes(canonical));
}

// Stops at the first fault, so verifiedCount then covers only the records before it. With 2500
// records the pages hold 1000, 1000 and 500, and a fourth, empty one ends the loop.
AuditIntegrityResult AuditLogService::verify(Database& database) {
    AuditIntegrityResult result;
    QString expectedPreviousHash = genesis;
    auto page = recordsFrom(database, std::numeric_limits<Id>::min());
    for (; !page.empty(); page = recordsFrom(database, page.back().id + 1)) {
        for (const StoredRecord& record : page) {
            // Skipped records leave expectedPreviousHash alone, so the first chained record must
            // name GENESIS even when older ones precede it.
            if (!record.isChained) {
                ++result.legacyCount;
                continue;
            }
            if (const OptionalText fault = faultOf(record, expectedPreviousHash)) {
                result.isValid = false;
                result.firstBrokenId = record.id;
                result.message = *fault;
                return result;
            }
            ++result.verifiedCount;
            expectedPreviousHash = record.entryHash;
        }
    }
    result.message =
        result.legacyCount == 0
            ? "Zincirlenmiş tüm işlem kayıtları doğrulandı."
            : QString(
                  "Yeni kayıt zinciri doğrulandı. %1 eski kayıt zincir öncesi olduğu için yalnızca bilgi amaçlıdır.")
                  .arg(result.legacyCount);
    return result;
}

} // namespace merovia
