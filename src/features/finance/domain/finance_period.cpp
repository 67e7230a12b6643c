#include "features/finance/domain/finance_period.h"

namespace merovia {
namespace {

bool isSameMonth(QDate first, QDate second) {
    return first.year() == second.year() && first.month() == second.month();
}

void addAccount(FeeOverview& overview, const AccountStanding& account, QDate today) {
    overview.charged += account.fees.netFee();
    overview.collected += account.paidCents;
    if (account.overdueDays > 60)
        ++overview.overdueLonger;
    else if (account.overdueDays > 30)
        ++overview.overdueUpTo60Days;
    else if (account.overdueDays > 0)
        ++overview.overdueUpTo30Days;

    for (const InstallmentState& state : account.installments) {
        if (isSameMonth(state.item.dueDate.date(), today))
            overview.openThisMonth += state.remainingCents();
        if (state.isOverdue())
            overview.overdue += state.remainingCents();
    }
}

} // namespace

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
    for (const auto& [payment, pupil] : payments) {
        const auto date = Timestamp::tryParse(payment.paymentDate);
        if (!payment.isCancelled && date && isSameMonth(date->toLocal().date(), today))
            overview.collectedThisMonth += payment.amountCents;
    }
    return overview;
}

AssociationTotals FinancePeriod::associationTotals() const {
    AssociationTotals totals;
    for (const AssociationEntry& entry : associationEntries) {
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
