/*
 * Looks a PIN up first by its keyed hash, in the current or the legacy form, and then, while a
 * recovery is pending, by trying the slow verifier of stored credentials whose hash lacks the
 * current prefix. A hit can rewrite the stored hash to the current form, so that the next lookup
 * finds it directly. Lookups that record attempts read the lock before they hash anything and
 * report their outcome to PinAttemptLog afterwards. Storing and drawing a PIN rest on the same
 * hashes.
 */
#include "features/students/data/student_pin_repository.h"

#include "base/clock.h"
#include "features/alerts/data/admin_alert_repository.h"
#include "features/students/data/pin_attempt_log.h"
#include "features/students/data/pin_pepper_recovery.h"
#include "features/students/data/student_pin_service.h"
#include "features/students/data/student_queries.h"

#include <QSet>

namespace merovia {
namespace {

struct StoredPin {
    Id studentId;
    bool isActive;
    QString lookupHash;
    PasswordRecord verifier;

    static StoredPin fromRow(const Row& row) {
        return {
            .studentId = row.integer("student_id"),
            .isActive = row.flag("is_active"),
            .lookupHash = row.text("pin_lookup_hash"),
            .verifier = {.hash = row.text("pin_verify_hash"),
                         .salt = row.text("pin_salt"),
                         .iterations = static_cast<int>(row.integer("pin_iterations"))},
        };
    }
};

const std::string selectStoredPins =
    "SELECT p.*, s.is_active FROM student_pin_credentials p JOIN students s ON s.id = p.student_id ";

/// The credentials that the current pepper cannot find; none unless a recovery is pending.
std::vector<StoredPin> recoveryCandidates(Database& database, const StudentPinLookupKey& key) {
    if (!PinPepperRecovery::isPending(key.pepperId))
        return {};
    // The order by id settles which pupil findByRecovery meets first when several old credentials
    // fit the same PIN: the one with the lowest id.
    return database.query(selectStoredPins + "WHERE p.pin_lookup_hash NOT LIKE ? || '%' ORDER BY s.id",
                          {key.currentPrefix()}, StoredPin::fromRow);
}

/// False when the PIN was changed during the slow search, or an inactive pupil already holds the new hash.
bool renewLookupHash(Database& database, const StoredPin& stored, const StudentPinLookupKey& key) {
    // The old hash in the WHERE clause works as a compare-and-swap: a PIN stored in the meantime
    // has replaced it, so no row matches. OR IGNORE turns a clash over the new hash into zero
    // changed rows instead of an error.
    constexpr const char* sql = R"(
        UPDATE OR IGNORE student_pin_credentials SET pin_lookup_hash = ?, updated_at = ?
        WHERE student_id = ? AND pin_lookup_hash = ?)";
    return database.execute(sql, {key.lookupHash(), Clock::now(), stored.studentId, stored.lookupHash}) == 1;
}

bool isHeldByAnother(Database& database, const StudentPinLookupKey& key, std::optional<Id> studentId) {
    // IS NOT treats NULL as a value, so without an id to exclude every holder counts; with <> the
    // comparison would yield NULL and no row would match.
    return database.exists(
        "SELECT 1 FROM student_pin_credentials WHERE pin_lookup_hash IN (?, ?) AND student_id IS NOT ?",
        {key.lookupHash(), key.legacyLookupHash, studentId});
}

PinLookupResult recordFailure() {
    const PinRateLimitDecision state = PinAttemptLog::recordFailure();
    const bool alerts = StudentPinRateLimitPolicy::escalates(state.failureCount);
    if (alerts) {
        const QString details =
            QString(
                "Son 10 dakika içinde %1 hatalı PIN denemesi yapıldı. PIN girişi %2 dakika kilitlendi; kartla öğrenci çağırma çalışmaya devam eder.")
                .arg(state.failureCount)
                .arg(StudentPinRateLimitPolicy::lockLength(state.failureCount).count());
        AdminAlertRepository::raise({.type = AlertTypes::failedPinAttempts,
                                     .title = "Öğrenci PIN girişi geçici kilitlendi",
                                     .details = details},
                                    Clock::now());
    }
    return {.adminAlertCreated = alerts, .lockedUntil = state.lockedUntil};
}

} // namespace

PinLookupResult StudentPinRepository::findActiveStudentByPin(const QString& pin,
                                                             const PinLookupOptions& options) const {
    // Comes before the PIN is looked at, so a locked desk gives the same answer to a right and a
    // wrong PIN, and entries made during the lock are not counted as failures.
    if (options.recordAttempt) {
        if (const auto lockedUntil = PinAttemptLog::currentLockState(Clock::now()).lockedUntil)
            return {.lockedUntil = lockedUntil};
    }

    const QString digits = pin.trimmed();
    // Throws for anything but four digits before a failure is recorded, so a malformed entry does
    // not count towards the lock. If the pepper is missing, this call also makes one and begins
    // the recovery that findByRecovery depends on, so it has to come first.
    const StudentPinLookupKey key = StudentPinService::createLookupKey(digits);
    std::optional<Id> studentId = findByLookupHash(digits, key, options.renewLookupHash);
    if (!studentId)
        studentId = findByRecovery(digits, key, options.renewLookupHash);
    if (!studentId)
        return options.recordAttempt ? recordFailure() : PinLookupResult();

    if (options.recordAttempt)
        PinAttemptLog::recordSuccess(*studentId);
    const std::string sql = "SELECT " + studentColumnsWithFacts + " FROM students s WHERE s.id = ?";
    return {.student = database().queryOne(sql, {studentId}, Student::fromRow)};
}

bool StudentPinRepository::isPinInUse(const QString& pin, std::optional<Id> excludingStudentId) const {
    guard().requireManageSchool();
    const QString digits = pin.trimmed();
    // Answers false where createLookupKey would throw ArgumentError.
    if (!isFourDigits(digits))
        return false;

    const StudentPinLookupKey key = StudentPinService::createLookupKey(digits);
    if (isHeldByAnother(database(), key, excludingStudentId))
        return true;
    // Inactive pupils count too: once one is back, a shared PIN would call the wrong child.
    for (const StoredPin& candidate : recoveryCandidates(database(), key)) {
        if (!StudentPinService::verify(candidate.verifier, digits))
            continue;
        // Without an excluded pupil this comparison is true for every candidate, so the first
        // match answers.
        if (candidate.studentId != excludingStudentId)
            return true;
        // The match is the excluded pupil's own credential. The PIN is known at this moment, so
        // the hash can be renewed; the loop then goes on, because another pupil's old credential
        // may fit the same PIN.
        renewLookupHash(database(), candidate, key);
        PinPepperRecovery::finishIfComplete(key.pepperId);
    }
    return false;
}

QString StudentPinRepository::generateFreePin(std::optional<Id> forStudentId) const {
    // Drawn without repeats. In a school of 2,000 pupils a draw is taken about once in five, so a hundred
    // draws that are all taken mean that hardly a PIN is left, not that luck ran out.
    constexpr int draws = 100;
    QSet<QString> tried;
    // Only taken PINs enter the set, so a repeated draw does not use up one of the hundred. There
    // are 9,000 possible PINs, so the loop can reach its end. While a recovery is pending, each
    // new draw may run the slow verifier over all candidates.
    while (tried.size() < draws) {
        const QString pin = StudentPinService::generatePin();
        if (tried.contains(pin))
            continue;
        if (!isPinInUse(pin, forStudentId))
            return pin;
        tried.insert(pin);
    }
    throw PinInUseError();
}

void StudentPinRepository::store(Id studentId, const PinCredential& credential, const Timestamp& time) {
    constexpr const char* sql = R"(
        INSERT INTO student_pin_credentials
            (student_id, pin_lookup_hash, pin_verify_hash, pin_salt, pin_iterations, updated_at)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6)
        ON CONFLICT (student_id) DO UPDATE SET
            pin_lookup_hash = ?2, pin_verify_hash = ?3, pin_salt = ?4, pin_iterations = ?5, updated_at = ?6)";
    const PasswordRecord& verifier = credential.verifier;
    const SqlValues values = {studentId,     credential.key.lookupHash(), verifier.hash,
                              verifier.salt, verifier.iterations,         time};
    database().transaction([&] {
        // Compares hashes only and runs no slow verifier, which keeps the transaction short. It
        // does not see a PIN held under a lost pepper; isPinInUse covers those and belongs before
        // the transaction.
        if (isHeldByAnother(database(), credential.key, studentId))
            throw PinInUseError();
        database().execute(sql, values);
    });
}

std::optional<Id> StudentPinRepository::findByLookupHash(const QString& pin, const StudentPinLookupKey& key,
                                                         bool renews) const {
    const auto stored =
        database().queryOne(selectStoredPins + "WHERE p.pin_lookup_hash IN (?, ?) AND s.is_active = 1",
                            {key.lookupHash(), key.legacyLookupHash}, StoredPin::fromRow);
    // The hash only picks the row; the verifier must agree as well. A mismatch is treated like a
    // missing row, and the caller goes on to findByRecovery.
    if (!stored || !StudentPinService::verify(stored->verifier, pin))
        return std::nullopt;
    // True for a row found by its legacy hash. The result is ignored, because the pupil has been
    // identified whether or not the renewal succeeds.
    if (renews && stored->lookupHash != key.lookupHash())
        renewLookupHash(database(), *stored, key);
    return stored->studentId;
}

std::optional<Id> StudentPinRepository::findByRecovery(const QString& pin, const StudentPinLookupKey& key,
                                                       bool renews) const {
    const std::vector<StoredPin> candidates = recoveryCandidates(database(), key);
    const auto match = std::ranges::find_if(candidates, [&pin](const StoredPin& candidate) {
        // The active state is tested first, so that no slow hashing is spent on pupils who may not
        // be called.
        return candidate.isActive && StudentPinService::verify(candidate.verifier, pin);
    });
    const bool isFound = match != candidates.end();
    // Audited only when the row really changed; a match whose renewal fails is still returned
    // below.
    if (renews && isFound && renewLookupHash(database(), *match, key)) {
        audit({
            .action = "PIN_YEREL_ANAHTAR_YENILENDI",
            .category = "PIN",
            .details = QString("OgrenciId=%1; Neden=WINDOWS_DUREVIR_DEPO_YENILENMESI").arg(match->studentId),
            .actorUsername = "CALL_TERMINAL",
        });
    }
    // Runs even without a match, because the last old credential may have gone by another way,
    // such as a new PIN through store, which does not end the recovery itself.
    if (renews && PinPepperRecovery::isPending(key.pepperId))
        PinPepperRecovery::finishIfComplete(key.pepperId);
    return isFound ? std::optional(match->studentId) : std::nullopt;
}

} // namespace merovia
