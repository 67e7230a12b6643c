/*
 * Stores PIN attempts as rows and derives the lock state from them. A success is only stored,
 * while a failure is stored and judged in one step.
 */
#include "features/students/data/pin_attempt_log.h"

#include "base/clock.h"

namespace merovia {
namespace {

constexpr const char* sourceDevice = "WINDOWS_ANA";

SqlColumns attempt(std::optional<Id> studentId, const char* details, const Timestamp& time) {
    return {
        {"student_id", studentId},
        {"success", studentId.has_value()},
        {"source_device", sourceDevice},
        {"details", details},
        {"created_at", time},
    };
}

} // namespace

PinRateLimitDecision PinAttemptLog::currentLockState(const Timestamp& now) {
    // Counts failures since the last success in the window, or since the window began if it holds
    // none. After two failures, a later success and one more failure, the count is 1.
    constexpr const char* sql = R"(
        SELECT COUNT(*) AS failure_count, MAX(created_at) AS last_failure_at FROM pin_attempts
        WHERE success = 0 AND source_device = ?1 AND created_at >= (
            SELECT COALESCE(MAX(created_at), ?2) FROM pin_attempts
            WHERE success = 1 AND source_device = ?1 AND created_at >= ?2))";
    const auto decide = [&now](const Row& row) {
        return StudentPinRateLimitPolicy::evaluate(row.integer("failure_count"),
                                                   row.optionalTime("last_failure_at"), now);
    };
    // An aggregate without GROUP BY yields a row even when nothing matches, with count 0 and no
    // time, so there is a decision to unwrap.
    return database().queryOne(sql, {sourceDevice, now - StudentPinRateLimitPolicy::window}, decide).value();
}

void PinAttemptLog::recordSuccess(Id studentId) {
    database().insert("pin_attempts",
                      attempt(studentId, "PIN ile öğrenci çağrısı doğrulandı.", Clock::now()));
}

PinRateLimitDecision PinAttemptLog::recordFailure() {
    // One transaction, so that two terminals never both see the same count.
    return database().transaction([] {
        const Timestamp now = Clock::now();
        database().insert("pin_attempts", attempt(std::nullopt, "Geçersiz 4 haneli PIN denemesi.", now));
        // Read after the insert, so the decision already counts this failure.
        return currentLockState(now);
    });
}

} // namespace merovia
