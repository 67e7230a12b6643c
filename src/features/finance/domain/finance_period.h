#pragma once

#include "features/finance/domain/association_entry.h"
#include "features/finance/domain/fee_records.h"
#include "features/finance/domain/finance_settings.h"
#include "features/finance/domain/installment_plan.h"
#include "features/finance/domain/payment_proof.h"

namespace merovia {

/// A pupil's account with its plan worked out, so that no filter or redraw has to read the plan again.
struct AccountStanding : StudentSummary {
    AccountStanding(StudentSummary summary, QDate today);

    std::vector<InstallmentState> installments;
    qint64 overdueDays; ///< of the instalment that is most overdue
};

/// The figures of a school year's fees.
struct FeeOverview {
    Cents charged = 0;
    Cents collected = 0;
    Cents openThisMonth = 0; ///< of the instalments that are due this month
    Cents overdue = 0;

    // Accounts, by their most overdue instalment.
    int overdueUpTo30Days = 0;
    int overdueUpTo60Days = 0;
    int overdueLonger = 0;
};

struct AssociationTotals {
    Cents cashDonations = 0;
    Cents expenses = 0;
    int inKindCount = 0;
};

/// What the payment centre shows of one school year. The payments themselves, which outnumber the accounts
/// tenfold, are read only by the list and the report that show them.
struct FinancePeriod {
    FinanceSettings settings;
    QString schoolName;
    std::vector<AccountStanding> accounts;
    PaymentTotals paymentTotals;
    std::vector<PaymentProof> proofs;
    std::vector<AssociationEntry> associationEntries;

    const QString& schoolYear() const { return settings.schoolYear; }
    bool keepsAssociationLedger() const { return settings.schoolType.isPublicSchool(); }

    qsizetype pendingProofCount() const;
    FeeOverview feeOverview(QDate today) const;
    AssociationTotals associationTotals() const;
};

} // namespace merovia
