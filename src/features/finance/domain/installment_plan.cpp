/*
 * Creates instalment plans, stores them as JSON and works out how far payments cover them. A plan
 * is not linked to single payments: the total paid is spread over the instalments from the
 * earliest on, each time the states are calculated. That needs a plan sorted by due date, which
 * decoding ensures. Labels and overdue days then follow from each state.
 */
#include "features/finance/domain/installment_plan.h"

#include "base/errors.h"

#include <algorithm>

namespace merovia {
namespace {

std::optional<InstallmentItem> readItem(const Json& element) {
    const auto dueDate = Timestamp::tryParse(textOf(member(element, "due_date")));
    const auto amount = wholeNumberOf(member(element, "amount_cents"));
    // An amount of 0 is accepted, as splitting a small or zero fee produces such instalments.
    if (!dueDate || !amount || *amount < 0 || *amount > maximumCents)
        return std::nullopt;
    return InstallmentItem{dueDate->toLocal(), *amount};
}

} // namespace

Json InstallmentItem::toJson() const {
    return {{"due_date", isoDate(dueDate.date())}, {"amount_cents", amountCents}};
}

qint64 InstallmentState::overdueDays() const {
    // Giving 0 for what is not overdue lets maximumOverdueDays go through all states without a
    // filter.
    return isOverdue() ? (Timestamp(today) - item.dueDate) / 24h : 0;
}

QString InstallmentState::label() const {
    if (isPaid())
        return "Ödendi";
    if (isOverdue())
        return QString(isPartial() ? "Kısmi ödendi • %1 gün gecikti" : "%1 gün gecikti").arg(overdueDays());
    return isPartial() ? "Kısmi ödendi" : "Bekliyor";
}

InstallmentPlan createInstallmentPlan(int count, QDate firstDueDate, Cents totalCents) {
    if (totalCents < 0 || count < 1 || count > maximumInstallmentCount)
        throw ArgumentError("Geçersiz taksit planı.");
    InstallmentPlan plan;
    for (int index = 0; index < count; ++index) {
        // The kuruş that do not divide evenly go to the first instalments, one each, so the sum
        // stays exact: 10000 in 3 gives 3334, 3333 and 3333.
        const Cents oddKurus = index < totalCents % count ? 1 : 0;
        // Months are counted from the first date, not from the previous instalment. A plan from 31
        // January thus goes to the end of February and back to 31 March.
        plan.push_back({Timestamp(firstDueDate.addMonths(index)), totalCents / count + oddKurus});
    }
    return plan;
}

QString encodeInstallmentPlan(const InstallmentPlan& plan) {
    Json installments = Json::array();
    for (const InstallmentItem& item : plan)
        installments.push_back(item.toJson());
    return toJsonText({{"version", 1}, {"installments", installments}});
}

// No text and an unreadable text both give an empty plan. Use tryDecodeInstallmentPlan where the
// difference matters.
InstallmentPlan decodeInstallmentPlan(const OptionalText& text) {
    return text ? tryDecodeInstallmentPlan(*text).value_or(InstallmentPlan()) : InstallmentPlan();
}

std::optional<InstallmentPlan> tryDecodeInstallmentPlan(const QString& text) {
    const std::optional<Json> json = tryParseJson(text.toUtf8());
    if (!json)
        return std::nullopt;
    const Json& installments = member(*json, "installments");
    if (!installments.is_array() || std::ssize(installments) > maximumInstallmentCount)
        return std::nullopt;
    InstallmentPlan plan;
    for (const Json& element : installments) {
        const std::optional<InstallmentItem> item = readItem(element);
        // One unreadable instalment discards the whole plan, since a shortened one would show a
        // wrong total.
        if (!item)
            return std::nullopt;
        plan.push_back(*item);
    }
    // Payments fill the instalments in this order, so the earliest must come first. Those due on
    // the same date keep their stored order.
    std::ranges::stable_sort(plan, {}, &InstallmentItem::dueDate);
    return plan;
}

std::vector<InstallmentState> calculateInstallmentStates(const InstallmentPlan& plan, Cents paidCents,
                                                         QDate today) {
    std::vector<InstallmentState> states;
    states.reserve(plan.size());
    for (const InstallmentItem& item : plan) {
        // Each instalment takes what it can from the money still left: 5000 paid on 3334, 3333 and
        // 3333 gives shares of 3334, 1666 and 0. A negative total counts as nothing paid, and
        // money beyond the last instalment appears in no state.
        const Cents share = std::clamp<Cents>(paidCents, 0, item.amountCents);
        paidCents -= share;
        states.push_back({item, share, today});
    }
    return states;
}

qint64 maximumOverdueDays(const std::vector<InstallmentState>& states) {
    qint64 days = 0;
    for (const InstallmentState& state : states)
        days = std::max(days, state.overdueDays());
    return days;
}

} // namespace merovia
