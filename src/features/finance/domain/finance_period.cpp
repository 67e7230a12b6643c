/*
 * Works out the figures of a school year from records that are already loaded. Building an
 * AccountStanding decodes the plan once and spreads the paid amount over its instalments;
 * feeOverview then adds up these results. The day is passed in both times, and the overdue state
 * keeps the day of construction, so both calls need the same day for figures that agree.
 */
#include "features/finance/domain/finance_period.h"

namespace merovia {
namespace {

void addAccount(FeeOverview& overview, const AccountStanding& account, QDate today) {
    overview.charged += account.fees.netFee();
    overview.collected += account.paidCents;
    // An account falls into one group at most: 30 days late counts in the first, 31 in the second,
    // 61 in the third, and 0 in none.
    if (account.overdueDays > 60)
        ++overview.overdueLonger;
    else if (account.overdueDays > 30)
        ++overview.overdueUpTo60Days;
    else if (account.overdueDays > 0)
        ++overview.overdueUpTo30Days;

    for (const InstallmentState& state : account.installments) {
        // Comparing the first days of the months takes the year into account too. An instalment of
        // this month that is already overdue adds to both sums.
        if (monthStartOf(state.item.dueDate.date()) == monthStartOf(today))
            overview.openThisMonth += state.remainingCents();
        if (state.isOverdue())
            overview.overdue += state.remainingCents();
    }
}

} // namespace

// The base is initialised first, so paymentPlanJson and paidCents below are its members and not
// those of the moved-from argument. The overdue days need installments, which must stay declared
// before them.
AccountStanding::AccountStanding(StudentSummary summary, QDate today)
    : StudentSummary(std::move(summary)),
      installments(calculateInstallmentStates(decodeInstallmentPlan(paymentPlanJson), paidCents, today)),
      overdueDays(maximumOverdueDays(installments)) {}

qsizetype FinancePeriod::pendingProofCount() const {
    return std::ranges::count_if(proofs, &PaymentProof::isPending);
}

FeeOverview FinancePeriod::feeOverview(QDate today) const {
    FeeOverview overview;
    for (const AccountStanding& account : accounts)
        addAccount(overview, account, today);
    return overview;
}

AssociationTotals FinancePeriod::associationTotals() const {
    AssociationTotals totals;
    for (const AssociationEntry& entry : associationEntries) {
        // Donations in kind are counted, not summed, as they carry no amount.
        if (entry.entryType == AssociationEntry::cashDonation)
            totals.cashDonations += entry.amountCents;
        else if (entry.entryType == AssociationEntry::expense)
            totals.expenses += entry.amountCents;
        else if (entry.isInKind())
            ++totals.inKindCount;
    }
    return totals;
}

} // namespace merovia
