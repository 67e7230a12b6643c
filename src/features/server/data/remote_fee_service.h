#pragma once

#include "base/record_version.h"
#include "core/security/repository.h"
#include "features/finance/domain/fee_records.h"

namespace merovia {

/// Writes the fees and payments that remote management sends, each with its audit record.
class RemoteFeeService : public Repository {
public:
    using Repository::Repository;

    struct AccountChange {
        Id studentId = 0;
        QString schoolYear;
        FeeAmounts fees;
        bool keepsNote = true;
        OptionalText note;
        std::optional<ReadVersion> readVersion; ///< none saves whatever the account holds now
    };

    /// The account's instalment plan stays as it is. False, and nothing stored, without such a pupil. Throws
    /// StaleRecordError for an account that changed since `readVersion`.
    bool saveAccount(const AccountChange& change) const;

    static constexpr qsizetype maximumIdempotencyKeyLength = 100;

    /// Dates the payment now. A payment whose key is stored already is not stored again, so that a request
    /// sent again after a lost answer, or twice at once, leaves one payment. False, and nothing stored,
    /// without such a pupil.
    bool addPayment(FinancePayment payment, const OptionalText& idempotencyKey = std::nullopt) const;
};

} // namespace merovia
