#include "features/finance/presentation/payment_list.h"

#include "features/finance/data/finance_repository.h"
#include "features/finance/presentation/student_finance_dialog.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

QString detailsOf(const FinancePayment& payment) {
    const QString day = payment.paymentDate.left(payment.paymentDate.indexOf('T'));
    const QString line = orDash(day) + " • " + payment.paymentMethod + " • " + orDash(payment.receiptNo);
    return payment.isCancelled ? line + " • İptal" : line;
}

} // namespace

PaymentList::PaymentList(RowReloader reloadRows) : reloadRows_(std::move(reloadRows)) {
    loadView_->setRetry("Yeniden dene", [this] { present(); });
    setLayout(column({loadView_}));
}

void PaymentList::present() {
    loadView_->load([year = period()->schoolYear()] { return FinanceRepository().getPeriodPayments(year); },
                    [this](const std::vector<PeriodPayment>& payments) {
                        list_->setRecords(payments,
                                          [this](const PeriodPayment& record) { return rowOf(record); });
                    });
}

CardRow PaymentList::rowOf(const PeriodPayment& record) {
    const FinancePayment& payment = record.payment;
    return {
        .icon = payment.isCancelled ? "cancel" : "receipt_long",
        .color = payment.isCancelled ? theme::danger : theme::success,
        .title = record.pupil.fullName(),
        .lines = {detailsOf(payment)},
        .trailing = groupedMoney(payment.amountCents),
        .onActivate = [this, id = payment.studentId] { openStudent(id); },
        .isDimmed = payment.isCancelled,
    };
}

void PaymentList::openStudent(Id studentId) {
    const auto account = std::ranges::find(period()->accounts, studentId, &AccountStanding::id);
    if (account != period()->accounts.end())
        openStudentFinance(this, *period(), *account, reloadRows_);
}

} // namespace merovia
