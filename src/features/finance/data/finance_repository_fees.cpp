// Fee accounts and payments.

#include "base/clock.h"
#include "features/finance/data/fee_store.h"
#include "features/finance/data/finance_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {

std::vector<StudentSummary> FinanceRepository::getStudentSummaries(const QString& schoolYear) const {
    requireFinance();
    return database().query(R"(
        SELECT s.id, s.school_no, s.first_name, s.last_name, s.guardian_name, s.guardian_phone,
               c.level, c.branch, a.annual_fee_cents, a.discount_cents, a.sibling_discount_cents,
               a.scholarship_cents, a.payment_plan_json, a.updated_at AS account_updated_at,
               (SELECT SUM(p.amount_cents) FROM finance_payments p
                WHERE p.student_id = s.id AND p.school_year = ? AND p.is_cancelled = 0) AS paid_cents
        FROM students s
        LEFT JOIN school_classes c ON c.id = s.class_id
        LEFT JOIN finance_accounts a ON a.student_id = s.id AND a.school_year = ?
        WHERE s.is_active = 1
        ORDER BY c.level COLLATE TURKISH, c.branch COLLATE TURKISH,
                 s.first_name COLLATE TURKISH, s.last_name COLLATE TURKISH)",
                            {schoolYear, schoolYear}, StudentSummary::fromRow);
}

std::optional<FinanceAccount> FinanceRepository::getAccount(const QString& schoolYear, Id studentId) const {
    requireFinance();
    return FeeStore::findAccount(studentId, schoolYear);
}

void FinanceRepository::saveAccount(FinanceAccount account,
                                    const std::optional<ReadVersion>& readVersion) const {
    const AppUser user = requireFinance();
    const Timestamp now = Clock::now();
    account.schoolYear = account.schoolYear.trimmed();
    account.paymentPlanJson = nullIfBlank(account.paymentPlanJson);
    account.note = nullIfBlank(account.note);
    account.updatedAt = now.toIso();
    const QString details =
        QString("Ogrenci=%1; Donem=%2; YillikKurus=%3; IndirimKurus=%4")
            .arg(QString::number(account.studentId), account.schoolYear,
                 QString::number(account.fees.annualFeeCents), QString::number(account.fees.discountCents));
    database().transaction([&] {
        if (readVersion) {
            const std::optional<FinanceAccount> stored =
                FeeStore::findAccount(account.studentId, account.schoolYear);
            readVersion->requireCurrent(stored ? OptionalText(stored->updatedAt) : std::nullopt);
        }
        FeeStore::storeAccount(account);
        audit({"HESAP_GUNCELLENDI", auditCategory, details, user.username, now});
    });
}

std::vector<PeriodPayment> FinanceRepository::getPeriodPayments(const QString& schoolYear) const {
    requireFinance();
    return database().query(R"(
        SELECT p.*, s.school_no, s.first_name, s.last_name, c.level, c.branch
        FROM finance_payments p
        JOIN students s ON s.id = p.student_id
        LEFT JOIN school_classes c ON c.id = s.class_id
        WHERE p.school_year = ?
        ORDER BY p.payment_date DESC, p.id DESC)",
                            {schoolYear}, PeriodPayment::fromRow);
}

std::vector<FinancePayment> FinanceRepository::getPayments(const QString& schoolYear, Id studentId) const {
    requireFinance();
    return database().query(R"(
        SELECT * FROM finance_payments WHERE student_id = ? AND school_year = ?
        ORDER BY payment_date DESC, id DESC)",
                            {studentId, schoolYear}, FinancePayment::fromRow);
}

PaymentTotals FinanceRepository::getPaymentTotals(const QString& schoolYear) const {
    requireFinance();
    PaymentTotals totals;
    totals.count = database()
                       .integer("SELECT COUNT(*) FROM finance_payments WHERE school_year = ?", {schoolYear})
                       .value();

    // A date with a zone may name the day before the month and still lie in it by the local clock.
    const QDate month = monthStartOf(Clock::today());
    database().forEach(R"(
        SELECT payment_date, amount_cents FROM finance_payments
        WHERE school_year = ? AND is_cancelled IS NOT 1 AND payment_date >= ?)",
                       {schoolYear, isoDate(month.addDays(-1))}, [&](const Row& row) {
                           const std::optional<Timestamp> date = row.optionalTime("payment_date");
                           if (date && monthStartOf(date->toLocal().date()) == month)
                               totals.collectedThisMonth += row.integer("amount_cents");
                       });
    return totals;
}

AddedPayment FinanceRepository::addPayment(const NewPayment& payment) const {
    const AppUser user = requireFinance();
    if (payment.amountCents < 1)
        throw ArgumentError("Ödeme tutarı sıfırdan büyük olmalıdır.");
    const OptionalText note = paymentNote(payerOrUnknown(payment.payerName), payment.note);
    if (!FinancePayment::isNoteWithinLimit(note))
        throw ArgumentError(FinancePayment::noteTooLong);
    const Timestamp now = Clock::now();
    const QString receiptNo =
        nullIfBlank(payment.receiptNo).value_or("ZQ-" + QString::number(now.sinceEpoch() / 1ms));
    return database().transaction([&] {
        const Id id = FeeStore::storePayment({
            .studentId = payment.studentId,
            .schoolYear = payment.schoolYear.trimmed(),
            .amountCents = payment.amountCents,
            .paymentDate = now.toIso(),
            .paymentMethod = payment.paymentMethod,
            .receiptNo = receiptNo,
            .note = note,
            .createdAt = now.toIso(),
        });
        const QString details =
            QString("Odeme=%1; Ogrenci=%2; Donem=%3; TutarKurus=%4; Yontem=%5")
                .arg(QString::number(id), QString::number(payment.studentId), payment.schoolYear,
                     QString::number(payment.amountCents), payment.paymentMethod);
        audit({"ODEME_EKLENDI", auditCategory, details, user.username, now});
        return AddedPayment{id, receiptNo, now, user.displayName};
    });
}

void FinanceRepository::cancelPayment(Id paymentId) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("tahsilat iptal edilemez");
    const AppUser user = requireFinance();
    database().transaction([&] {
        if (database().update("finance_payments", {{"is_cancelled", true}}, "id = ? AND is_cancelled = 0",
                              {paymentId}) != 1)
            throw StateError("Ödeme kaydı bulunamadı.");
        audit({"ODEME_IPTAL", auditCategory, QString("Odeme=%1").arg(paymentId), user.username});
    });
}

} // namespace merovia
