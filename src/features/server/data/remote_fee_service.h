#pragma once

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
    };

    /// The account's instalment plan stays as it is. False, and nothing stored, without such a pupil.
    bool saveAccount(const AccountChange& change) const;

    /// Dates the payment now. False, and nothing stored, without such a pupil.
    bool addPayment(FinancePayment payment) const;
};

} // namespace merovia
