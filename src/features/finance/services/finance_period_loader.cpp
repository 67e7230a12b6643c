/*
 * Builds the period that the finance screens share. Both entry points pass settings and school
 * name to withRows(), which reads the rows that the settings call for and then hands the period
 * out as const.
 */
#include "features/finance/services/finance_period_loader.h"

#include "base/clock.h"
#include "features/finance/data/finance_repository.h"

namespace merovia {
namespace {

void readFeeRows(FinancePeriod& period) {
    const FinanceRepository repository;
    // Read once, so that all accounts are judged by the same day even if midnight passes during
    // the loop.
    const QDate today = Clock::today();
    for (StudentSummary& summary : repository.getStudentSummaries(period.schoolYear()))
        period.accounts.emplace_back(std::move(summary), today);
    period.paymentTotals = repository.getPaymentTotals(period.schoolYear());
    period.proofs = repository.getPaymentProofs(period.schoolYear());
}

// A period has either ledger entries or fee rows. With the module disabled it has neither, and
// nothing more is read.
SharedPeriod withRows(FinancePeriod period) {
    if (period.settings.isEnabled && period.keepsAssociationLedger())
        period.associationEntries = FinanceRepository().getAssociationEntries(period.schoolYear());
    else if (period.settings.isEnabled)
        readFeeRows(period);
    return std::make_shared<const FinancePeriod>(std::move(period));
}

} // namespace

SharedPeriod loadFinancePeriod() {
    const FinanceRepository repository;
    return withRows({.settings = repository.getSettings(), .schoolName = repository.getSchoolName()});
}

// Settings and school name are copied from the loaded period, so a change to them shows after
// loadFinancePeriod().
SharedPeriod reloadFinanceRows(const FinancePeriod& loaded) {
    return withRows({.settings = loaded.settings, .schoolName = loaded.schoolName});
}

} // namespace merovia
