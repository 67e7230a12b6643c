#include "features/finance/presentation/installment_rows.h"

#include "features/finance/domain/fee_records.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

constexpr int numberWidth = 22;
constexpr int dateWidth = 90;

Chip* standingChip(const InstallmentState& state) {
    if (state.isPaid())
        return new Chip({state.label(), theme::success, "check_circle"});
    if (state.isOverdue())
        return new Chip({state.label(), theme::danger, "warning"});
    return new Chip({state.label(), state.isPartial() ? theme::warning : theme::muted, "schedule"});
}

Label* cell(const QString& content, int width, TextStyle style) {
    Label* label = text(content, style);
    label->setFixedWidth(width);
    return label;
}

} // namespace

QLayout* plannedInstallmentRows(const std::vector<InstallmentState>& states) {
    Items rows;
    for (const InstallmentState& state : states) {
        const QString due =
            displayDate(state.item.dueDate.date()) + " • " + groupedMoney(state.item.amountCents);
        rows.push_back(row({cell(QString::number(rows.size() + 1), numberWidth, TextStyle::Muted),
                            grow(text(due)), standingChip(state)},
                           theme::smallGap));
    }
    return column(rows, theme::smallGap);
}

QLayout* remainingInstallmentRows(const std::vector<InstallmentState>& states) {
    Items rows;
    for (const InstallmentState& state : states) {
        rows.push_back(row({cell(displayDate(state.item.dueDate.date()), dateWidth, TextStyle::Body),
                            standingChip(state), stretch(),
                            text(groupedMoney(state.remainingCents()), TextStyle::Strong)}));
    }
    return column(rows, theme::smallGap);
}

} // namespace merovia
