/*
 * Stores an account or a payment and then does the follow-up work for it. Both public methods call
 * the repository first and let its exceptions through, so a refused change is neither queued nor
 * given a receipt. The later steps run inside failureOf(), which turns an exception into a value
 * of the Outcome. For a payment, the queued event and the receipt share the number and date that
 * the repository answered.
 */
#include "features/finance/services/fee_desk.h"

#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

// Empty when the step succeeds. Failure::current() has to be called inside the handler, while the
// exception is still being handled.
std::optional<Failure> failureOf(const std::function<void()>& step) {
    try {
        step();
        return std::nullopt;
    } catch (...) {
        return Failure::current();
    }
}

} // namespace

// A blank updatedAt, as in an account that was not stored before, becomes a null version. Missing
// texts go into the event as empty strings.
FeeDesk::Outcome FeeDesk::saveAccount(const FinanceAccount& account) const {
    // The account as the dialog read it, which another window or the server may have changed since.
    FinanceRepository().saveAccount(account, ReadVersion{nullIfBlank(account.updatedAt)});
    const FinanceAccountSyncEvent event = {
        .schoolNo = pupil_.schoolNo.value_or(""),
        .schoolYear = account.schoolYear,
        .annualFeeCents = account.fees.annualFeeCents,
        .discountCents = account.fees.discountCents,
        .siblingDiscountCents = account.fees.siblingDiscountCents,
        .scholarshipCents = account.fees.scholarshipCents,
        .paymentPlanJson = account.paymentPlanJson.value_or(""),
        .note = account.note.value_or(""),
    };
    return {.outboxFailure = failureOf([&] { OfflineSyncQueueService::enqueueFinanceAccount(event); })};
}

FeeDesk::Outcome FeeDesk::takePayment(const NewPayment& payment) const {
    const AddedPayment added = FinanceRepository().addPayment(payment);
    const FinancePaymentSyncEvent event = {
        .schoolNo = pupil_.schoolNo.value_or(""),
        .schoolYear = payment.schoolYear,
        .amountCents = payment.amountCents,
        .paymentMethod = payment.paymentMethod,
        .receiptNo = added.receiptNo,
        .payerName = payment.payerName,
        .note = payment.note,
        .paymentDate = added.paymentDate.toIso(),
    };
    const ReceiptTexts texts = receiptTexts(payment, added);
    Outcome outcome;
    // Two separate guards: a payment that could not be queued still gets its receipt.
    outcome.outboxFailure = failureOf([&] { OfflineSyncQueueService::enqueueFinancePayment(event); });
    outcome.receiptFailure = failureOf([&] {
        // The PDF is built before the assignment takes place. If build() throws, the receipt stays
        // empty and receiptFailure is set, so exactly one of the two is filled.
        outcome.receipt = {texts, FinanceReceiptService::build(texts)};
    });
    return outcome;
}

ReceiptTexts FeeDesk::receiptTexts(const NewPayment& payment, const AddedPayment& added) const {
    return {
        .schoolName = schoolName_,
        .receiptNo = added.receiptNo,
        .paymentDate = displayDate(added.paymentDate.date()),
        .payer = payerOrUnknown(payment.payerName),
        .studentName = pupil_.fullName(),
        .schoolNo = orDash(pupil_.schoolNo),
        .classLabel = pupil_.classLabel(),
        .schoolYear = payment.schoolYear,
        .paymentMethod = payment.paymentMethod,
        .amount = groupedMoney(payment.amountCents),
        .receivedBy = orDash(added.receivedBy),
    };
}

} // namespace merovia
