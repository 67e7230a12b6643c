/*
 * Applies account and payment events from offline PCs and hands out the snapshot they can compare
 * against. Each event is read and checked first; applyOnce then opens the transaction, checks the
 * right, turns away an event id that is already recorded and finds the pupil, before the
 * operation's own lambda writes through FeeStore. The lambda ends with finish, which records the
 * event id and the audit entry in that same transaction, so the change and the mark that it was
 * applied stand or fall together. Problems with the content are thrown, while a repeat or an
 * outdated event gets an ordinary answer.
 */
#include "features/server/data/remote_finance_sync_service.h"

#include "base/clock.h"
#include "features/finance/data/fee_store.h"
#include "features/finance/data/finance_access.h"
#include "features/finance/domain/finance_settings.h"
#include "features/server/data/processed_sync_events.h"
#include "features/server/domain/request_fields.h"
#include "features/students/domain/student.h"

namespace merovia {
namespace {

// Pupils are identified by school number, without the local id. Inactive ones are included, and
// is_active tells them apart.
constexpr const char* snapshotStudents = R"(
    SELECT school_no, first_name, last_name, class_name, branch_name, guardian_name, guardian_phone,
           sibling_group, special_status_color, special_status_note, target_unit, is_active, created_at,
           updated_at
    FROM students)";

// The join replaces the local student_id by the school number, the same key that incoming events
// use.
constexpr const char* snapshotAccounts = R"(
    SELECT s.school_no, a.school_year, a.annual_fee_cents, a.discount_cents, a.sibling_discount_cents,
           a.scholarship_cents, a.payment_plan_json, a.note, a.updated_at
    FROM finance_accounts a JOIN students s ON s.id = a.student_id)";

// Cancelled payments are included with their flag, so a reader that adds up amounts has to look at
// is_cancelled.
constexpr const char* snapshotPayments = R"(
    SELECT s.school_no, p.school_year, p.amount_cents, p.payment_date, p.payment_method, p.receipt_no, p.note,
           p.is_cancelled, p.created_at
    FROM finance_payments p JOIN students s ON s.id = p.student_id
    ORDER BY p.id)";

// A plan of sixty instalments takes a few thousand characters.
constexpr TextRule planRule = {20'000};

// An amount that cannot be obtained is an error that names its key, never a silent zero.
Cents requiredCents(const Json& event, const char* key) {
    if (const std::optional<Cents> cents = centsField(event, key))
        return *cents;
    throw FormatError(QString("%1 geçersiz.").arg(key));
}

// The four amounts are read one by one and then judged together, since each may be fine alone and
// still not fit the others.
FeeAmounts feesOf(const Json& event) {
    const FeeAmounts fees = {requiredCents(event, "annual_fee_cents"), requiredCents(event, "discount_cents"),
                             requiredCents(event, "sibling_discount_cents"),
                             requiredCents(event, "scholarship_cents")};
    if (!fees.isValid())
        throw FormatError("Aidat bilgileri geçersiz.");
    return fees;
}

Json applied() {
    return {{"ok", true}};
}

} // namespace

Json RemoteFinanceSyncService::upsertAccount(const Json& event) const {
    const QString eventId = requiredText(event, "event_id", ProcessedSyncEvents::eventIdRule);
    const QString schoolNo = requiredText(event, "school_no", StudentTextRules::schoolNo);
    const QString schoolYear = requiredText(event, "school_year", schoolYearRule);
    // Parsed before the transaction, so the lambda below can rely on eventTime holding a value.
    const std::optional<Timestamp> eventTime =
        Timestamp::tryParse(requiredText(event, "updated_at", ProcessedSyncEvents::timeRule));
    if (!eventTime)
        throw FormatError("Aidat güncelleme tarihi geçersiz.");
    // The payment centre and the direct route hold an account to the same rules.
    if (!isSchoolYear(schoolYear))
        throw FormatError("Eğitim dönemi geçersiz.");
    // A blank plan becomes none here, so the checks and the store see one form of "no plan".
    const OptionalText plan = nullIfBlank(trimmedText(event, "payment_plan_json", planRule));
    if (!FinanceAccount::isReadablePlan(plan))
        throw FormatError("Taksit planı okunamadı.");
    const OptionalText note = nullIfBlank(trimmedText(event, "note", FinanceAccount::noteRule));

    return applyOnce(eventId, schoolNo, [&](Id studentId) {
        const Timestamp now = Clock::nowUtc();
        // With this clock at 12:00, an event dated 12:05 counts as made at 12:00, and one dated
        // 11:00 keeps its time. The latter loses to an account stored at 11:30, but wins over one
        // stored at 11:00, because only a strictly later stored time is newer.
        const Timestamp changeTime = ProcessedSyncEvents::changeTime(*eventTime, now);
        const std::optional<FinanceAccount> stored = FeeStore::findAccount(studentId, schoolYear);
        // A conflict leaves without finish, so the event is not recorded as applied and would be
        // judged afresh if it came again.
        if (stored && ProcessedSyncEvents::isNewer(Timestamp::tryParse(stored->updatedAt), changeTime, now))
            return ProcessedSyncEvents::conflict("Çağrı bilgisayarındaki aidat hesabı daha yeni.");
        // Amounts are read only now, so a repeated or outdated event gets its proper answer before
        // its amounts can be refused.
        const FeeAmounts fees = feesOf(event);
        // The plan was only checked for being readable above; whether it belongs to these fees can
        // be told only once they are known.
        if (!FinanceAccount::isPlanOf(plan, fees))
            throw FormatError(FinanceAccount::planMismatch);
        FeeStore::storeAccount({
            .studentId = studentId,
            .schoolYear = schoolYear,
            .fees = fees,
            .paymentPlanJson = plan,
            .note = note,
            .updatedAt = changeTime.toIso(),
        });
        finish(eventId, "AIDAT_HESABI_ESLESTI");
        return applied();
    });
}

Json RemoteFinanceSyncService::addPayment(const Json& event) const {
    const QString eventId = requiredText(event, "event_id", ProcessedSyncEvents::eventIdRule);
    const QString schoolNo = requiredText(event, "school_no", StudentTextRules::schoolNo);
    FinancePayment payment;
    payment.schoolYear = requiredText(event, "school_year", schoolYearRule);
    payment.receiptNo = requiredText(event, "receipt_no", FinancePayment::receiptNoRule);
    payment.amountCents = requiredCents(event, "amount_cents");
    const std::optional<Timestamp> date =
        Timestamp::tryParse(requiredText(event, "payment_date", ProcessedSyncEvents::timeRule));
    // A payment's date is printed on its receipt and counted in its month, so one from ahead of this clock is
    // not made up here: the offline PC sends it again on every run, until this clock has reached it.
    if (payment.amountCents < 1 || !date || !FinancePayment::isPaymentTime(*date, Clock::now()))
        throw FormatError("Ödeme bilgileri geçersiz.");
    payment.paymentDate = payment.createdAt = date->toIso();
    payment.note = paymentNote(trimmedText(event, "payer_name", FinancePayment::payerNameRule).value_or(""),
                               trimmedText(event, "note", FinancePayment::noteRule).value_or(""));
    if (!FinancePayment::isNoteWithinLimit(payment.note))
        throw FormatError(FinancePayment::noteTooLong);
    // A missing method stays empty for now. It is refused only further down, when the payment
    // really has to be stored.
    payment.paymentMethod = trimmedText(event, "payment_method", methodRule).value_or("");

    return applyOnce(eventId, schoolNo, [&](Id studentId) {
        payment.studentId = studentId;
        // Catches a payment that is already here although this event id is not. The id is recorded
        // all the same, so that the next copy is answered by applyOnce without this comparison.
        if (FeeStore::hasPaymentLike(payment)) {
            finish(eventId, "ODEME_ZATEN_ESLESMIS");
            return ProcessedSyncEvents::alreadyProcessed();
        }
        // Checked after the match above, so an event without a method still succeeds when its
        // payment is stored already.
        if (payment.paymentMethod.isEmpty())
            throw FormatError("payment_method alanı zorunludur.");
        if (!payment.isValid(FinancePayment::allMethods()))
            throw FormatError("Ödeme bilgileri geçersiz.");
        FeeStore::storePayment(payment);
        finish(eventId, "ODEME_ESLESTI");
        return applied();
    });
}

Json RemoteFinanceSyncService::snapshot() const {
    const AppUser user = guard().requireAuthenticated();
    // The read transaction makes the queries see one state, so accounts and payments belong to the
    // pupils listed with them.
    return database().readTransaction([&] {
        Json content = {{"students", database().query(snapshotStudents, {}, &Row::toJson)}};
        // Without the right the two finance keys are left out altogether, not sent as empty lists.
        if (FinanceAccess::allows(user)) {
            content["finance_accounts"] = database().query(snapshotAccounts, {}, &Row::toJson);
            content["finance_payments"] = database().query(snapshotPayments, {}, &Row::toJson);
        }
        return content;
    });
}

// The order matters: the right comes before anything is told about the event, and a repeat is
// answered before the pupil is looked up, so it still succeeds after the pupil has become
// inactive.
Json RemoteFinanceSyncService::applyOnce(const QString& eventId, const QString& schoolNo,
                                         const std::function<Json(Id)>& apply) const {
    return database().transaction([&] {
        if (!FinanceAccess::allows(guard().requireAuthenticated()))
            throw FormatError("Aidat eşleştirmesi için yönetici gerekir.");
        if (ProcessedSyncEvents::contains(eventId))
            return ProcessedSyncEvents::alreadyProcessed();
        // Stored numbers are trimmed for the comparison, so one kept as "12 " is found by "12".
        // Should several active pupils share a number, the lowest id comes first.
        const std::optional<Id> studentId = database().integer(
            "SELECT id FROM students WHERE is_active = 1 AND TRIM(school_no) = ? ORDER BY id", {schoolNo});
        if (!studentId)
            throw FormatError("Aidat için öğrenci bulunamadı: " + schoolNo);
        return apply(*studentId);
    });
}

// Must run inside the transaction of applyOnce, after the last check that can refuse the event.
// The time written here is when the event was handled, not when its change was made.
void RemoteFinanceSyncService::finish(const QString& eventId, const QString& action) const {
    const Timestamp now = Clock::nowUtc();
    ProcessedSyncEvents::add(eventId, now);
    audit({.action = action, .category = "SENKRONIZASYON", .details = "Olay=" + eventId, .createdAt = now});
}

} // namespace merovia
