#pragma once

#include "features/finance/domain/fee_records.h"

namespace merovia {

/// The only code that writes an account or a payment, be it for the office, for a request to the server or
/// for the offline sync. Rights, audit records and the enclosing transaction are the caller's business. An
/// amount beyond `maximumCents` is an ArgumentError, so that no sum can overflow.
class FeeStore {
public:
    static std::optional<FinanceAccount> findAccount(Id studentId, const QString& schoolYear);

    /// Replaces the pupil's account of that year whole.
    static void storeAccount(const FinanceAccount& account);

    /// Adds a payment and answers its id.
    static Id storePayment(const FinancePayment& payment);

    /// Whether the pupil has a payment of that year, receipt number and amount, cancelled or not. Receipt
    /// numbers are compared as people read them (`isSameReference`).
    static bool hasPaymentLike(const FinancePayment& payment);

    /// Takes over the payments of another PC. Each stored payment stands for at most one of them, found by
    /// the same receipt number as `hasPaymentLike` finds it, and takes its values, but stays cancelled once
    /// it is; the others are added.
    static void mergePayments(const std::vector<FinancePayment>& incoming);
};

} // namespace merovia
