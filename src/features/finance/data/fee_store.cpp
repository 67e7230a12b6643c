#include "features/finance/data/fee_store.h"

#include "base/text.h"
#include "data/database/database_service.h"

#include <set>

namespace merovia {
namespace {

Database& database() {
    return DatabaseService::instance().database();
}

Cents bounded(Cents amount) {
    if (amount < -maximumCents || amount > maximumCents)
        throw ArgumentError("Tutar geçersiz.");
    return amount;
}

SqlColumns columnsOf(const FinancePayment& payment) {
    return {
        {"student_id", payment.studentId},
        {"school_year", payment.schoolYear},
        {"amount_cents", bounded(payment.amountCents)},
        {"payment_date", payment.paymentDate},
        {"payment_method", payment.paymentMethod},
        {"receipt_no", payment.receiptNo},
        {"note", payment.note},
        {"is_cancelled", payment.isCancelled},
        {"created_at", payment.createdAt},
    };
}

/// The pupil's payments of that year and amount whose receipt number reads as this one's (`isSameReference`),
/// oldest first. Compared here rather than by the database, whose letter case knows only ASCII.
std::vector<FinancePayment> paymentsLike(const FinancePayment& payment) {
    std::vector<FinancePayment> stored = database().query(
        R"(SELECT * FROM finance_payments WHERE student_id = ? AND school_year = ? AND amount_cents = ?
           ORDER BY id)",
        {payment.studentId, payment.schoolYear, payment.amountCents}, FinancePayment::fromRow);
    std::erase_if(stored, [&payment](const FinancePayment& other) {
        return !isSameReference(other.receiptNo.value_or(""), payment.receiptNo.value_or(""));
    });
    return stored;
}

/// Pairs incoming payments with stored ones, using each stored one at most once.
class PaymentMatcher {
public:
    enum class Date { Same, Any };

    /// Lets a stored payment that is still free take the incoming values; false when there is none.
    bool updateMatch(FinancePayment incoming, Date date) {
        for (const FinancePayment& stored : paymentsLike(incoming)) {
            if (taken_.contains(stored.id) ||
                (date == Date::Same && stored.paymentDate != incoming.paymentDate))
                continue;
            incoming.isCancelled = incoming.isCancelled || stored.isCancelled;
            database().update("finance_payments", columnsOf(incoming), "id = ?", {stored.id});
            taken_.insert(stored.id);
            return true;
        }
        return false;
    }

    void add(const FinancePayment& incoming) { taken_.insert(FeeStore::storePayment(incoming)); }

private:
    std::set<Id> taken_;
};

} // namespace

std::optional<FinanceAccount> FeeStore::findAccount(Id studentId, const QString& schoolYear) {
    return database().queryOne("SELECT * FROM finance_accounts WHERE student_id = ? AND school_year = ?",
                               {studentId, schoolYear}, FinanceAccount::fromRow);
}

void FeeStore::storeAccount(const FinanceAccount& account) {
    const FeeAmounts& fees = account.fees;
    database().execute(
        R"(INSERT OR REPLACE INTO finance_accounts
               (student_id, school_year, annual_fee_cents, discount_cents, sibling_discount_cents,
                scholarship_cents, payment_plan_json, note, updated_at)
           VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))",
        {account.studentId, account.schoolYear, bounded(fees.annualFeeCents), bounded(fees.discountCents),
         bounded(fees.siblingDiscountCents), bounded(fees.scholarshipCents), account.paymentPlanJson,
         account.note, account.updatedAt});
}

Id FeeStore::storePayment(const FinancePayment& payment) {
    return database().insert("finance_payments", columnsOf(payment));
}

bool FeeStore::hasPaymentLike(const FinancePayment& payment) {
    return !paymentsLike(payment).empty();
}

void FeeStore::mergePayments(const std::vector<FinancePayment>& incoming) {
    database().transaction([&] {
        // Equal dates pair up first, so that a cancellation stays with the payment it was meant for.
        PaymentMatcher matcher;
        std::vector<FinancePayment> unmatched;
        for (const FinancePayment& payment : incoming) {
            if (!matcher.updateMatch(payment, PaymentMatcher::Date::Same))
                unmatched.push_back(payment);
        }
        // Without a receipt number, only its date tells a payment from another of the same amount.
        for (const FinancePayment& payment : unmatched) {
            if (isBlank(payment.receiptNo) || !matcher.updateMatch(payment, PaymentMatcher::Date::Any))
                matcher.add(payment);
        }
    });
}

} // namespace merovia
