#include "features/finance/presentation/overview_panel.h"

#include "base/clock.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

constexpr int narrowestFigure = 240;

Card* figure(const QString& icon, const QString& statement, const QColor& color) {
    return new Card(row({iconBadge(icon, color), grow(text(statement, TextStyle::Strong))}), theme::gap);
}

QLayout* yearTotals(const FeeOverview& fees) {
    return grid({new StatTile({"request_quote", "Tahakkuk", groupedMoney(fees.charged)}),
                 new StatTile({"payments", "Tahsilat", groupedMoney(fees.collected), theme::success}),
                 new StatTile({"account_balance_wallet", "Kalan", groupedMoney(fees.charged - fees.collected),
                               theme::warning})},
                narrowestFigure, 3);
}

QLayout* overdueCounts(const FeeOverview& fees) {
    return grid({figure("schedule", QString("1–30 gün: %1").arg(fees.overdueUpTo30Days), theme::primary),
                 figure("history", QString("31–60 gün: %1").arg(fees.overdueUpTo60Days), theme::warning),
                 figure("warning", QString("60+ gün: %1").arg(fees.overdueLonger), theme::danger)},
                narrowestFigure, 3);
}

QLayout* monthOverview(const FeeOverview& fees, const FinancePeriod& period) {
    return grid(
        {figure("event", "Bu ay vadesi gelen kalan taksit: " + groupedMoney(fees.openThisMonth),
                theme::primary),
         figure("task_alt", "Bu ay tahsil edilen: " + groupedMoney(period.paymentTotals.collectedThisMonth),
                theme::success),
         figure("pending_actions", QString("Onay bekleyen dekont: %1").arg(period.pendingProofCount()),
                theme::violet),
         figure("event_busy", "Vadesi geçen kalan taksit: " + groupedMoney(fees.overdue), theme::danger)},
        narrowestFigure, 2);
}

QLayout* feeSummary(const FinancePeriod& period) {
    const FeeOverview fees = period.feeOverview(Clock::today());
    return column({
        yearTotals(fees),
        text("Geciken hesaplar", TextStyle::Label),
        overdueCounts(fees),
        text("Bu ay", TextStyle::Label),
        monthOverview(fees, period),
    });
}

} // namespace

OverviewPanel::OverviewPanel() {
    setLayout(column({scrolling(column({content_, stretch()}))}));
}

void OverviewPanel::present() {
    content_->setContent(column({
        text("Eğitim dönemi " + period()->schoolYear(), TextStyle::Title),
        period()->keepsAssociationLedger() ? associationSummary(*period()) : feeSummary(*period()),
    }));
}

QLayout* associationSummary(const FinancePeriod& period) {
    const AssociationTotals totals = period.associationTotals();
    return grid(
        {figure("volunteer_activism", "Nakdî bağış: " + groupedMoney(totals.cashDonations), theme::success),
         figure("shopping_cart", "Gider: " + groupedMoney(totals.expenses), theme::danger),
         figure("inventory_2", QString("Ayni bağış sayısı: %1").arg(totals.inKindCount), theme::violet)},
        narrowestFigure, 3);
}

} // namespace merovia
