/*
 * Hands a panel its new period and draws it at once if visible, otherwise when next shown.
 */
#include "features/finance/presentation/finance_panel.h"

namespace merovia {

void FinancePanel::setPeriod(SharedPeriod period) {
    period_ = std::move(period);
    isStale_ = true;
    if (isVisible())
        presentIfStale();
}

void FinancePanel::presentIfStale() {
    if (std::exchange(isStale_, false))
        present();
}

} // namespace merovia
