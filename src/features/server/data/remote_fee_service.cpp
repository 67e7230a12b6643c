/*
 * Stores an account or a payment sent by remote management, with its audit record, in a single
 * transaction. Both operations first obtain the acting user from FinanceRepository's finance check
 * and take one time that dates the change and its audit entry alike. Inside the transaction an
 * unknown pupil is answered with false before anything is written; otherwise FeeStore writes the
 * row.
 */
#include "features/server/data/remote_fee_service.h"

#include "base/clock.h"
#include "features/finance/data/fee_store.h"
#include "features/finance/data/finance_repository.h"

namespace merovia {
namespace {

// Looks at the id alone, so a pupil who is no longer active still counts as existing.
bool studentExists(Id studentId) {
    return DatabaseService::instance().database().exists("SELECT 1 FROM students WHERE id = ?", {studentId});
}

} // namespace

bool RemoteFeeService::saveAccount(const AccountChange& change) const {
    const AppUser user = FinanceRepository(session()).requireFinance();
    const Timestamp now = Clock::now();
    const QString details = QString("Ogrenci=%1; Donem=%2; Tutar=%3")
                                .arg(QString::number(change.studentId), change.schoolYear,
                                     QString::number(change.fees.annualFeeCents));
    return database().transaction([&] {
        if (!studentExists(change.studentId))
            return false;
        const std::optional<FinanceAccount> found =
            FeeStore::findAccount(change.studentId, change.schoolYear);
        // An account that is not stored yet is compared as having no version, so a client that
        // read one that is gone by now is not treated as current.
        if (change.readVersion)
            change.readVersion->requireCurrent(found ? OptionalText(found->updatedAt) : std::nullopt);
        // Supplies the plan, and the note when it is kept. For a new account both come from a
        // default FinanceAccount.
        const FinanceAccount stored = found.value_or(FinanceAccount());
        FeeStore::storeAccount({
            .studentId = change.studentId,
            .schoolYear = change.schoolYear,
            .fees = change.fees,
            .paymentPlanJson = stored.paymentPlanJson,
            .note = change.keepsNote ? stored.note : change.note,
            .updatedAt = now.toIso(),
        });
        audit({"UZAK_HESAP_GUNCELLENDI", FinanceRepository::auditCategory, details, user.username, now});
        return true;
    });
}

bool RemoteFeeService::addPayment(FinancePayment payment, const OptionalText& idempotencyKey) const {
    const AppUser user = FinanceRepository(session()).requireFinance();
    const Timestamp now = Clock::now();
    // Replaces both dates the caller may have set.
    payment.paymentDate = payment.createdAt = now.toIso();
    return database().transaction([&] {
        if (!studentExists(payment.studentId))
            return false;
        // Inside the transaction, so that of two copies that arrive together the second finds the first.
        if (idempotencyKey &&
            database().exists("SELECT 1 FROM finance_payments WHERE idempotency_key = ?", {*idempotencyKey}))
            return true;
        const Id id = FeeStore::storePayment(payment);
        // The key goes onto the row just stored, in the same transaction, so that a repeat of the
        // request can find it.
        if (idempotencyKey)
            database().update("finance_payments", {{"idempotency_key", *idempotencyKey}}, "id = ?", {id});
        const QString details =
            QString("Odeme=%1; Ogrenci=%2; Tutar=%3").arg(id).arg(payment.studentId).arg(payment.amountCents);
        audit({"UZAK_ODEME_EKLENDI", FinanceRepository::auditCategory, details, user.username, now});
        return true;
    });
}

} // namespace merovia
