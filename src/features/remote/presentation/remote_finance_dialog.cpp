/*
 * Edits a pupil's fee account for one school year and adds payments, each through a request run by
 * submit(). A payment stays in pendingPayment_ with its key until it succeeds, so that the same
 * input sent again can be recognised as a retry. isPendingUnconfirmed_ tells whether that payment
 * may already be stored; if so, it is handed to the caller when the dialog closes and can be
 * passed to the next dialog. Success, an unconfirmed change and a stale record close the dialog,
 * while other failures leave it open with its input.
 */
#include "features/remote/presentation/remote_finance_dialog.h"

#include "base/record_version.h"
#include "features/finance/domain/fee_records.h"
#include "ui/kit.h"

#include <QUuid>

namespace merovia {

using namespace ui;

namespace {

/// No key is filtered out: a dropped minus sign would turn a slip into another amount.
TextField* amountField(const QString& label, Cents cents) {
    return new TextField({.label = label, .value = moneyInput(cents, MoneyStyle::Point)});
}

/// A comma or a point begins the kuruş, so an amount with both is refused.
Cents amountOf(QString text) {
    // "1250,50" becomes "1250.50", or 125050 cents; "1.250,50" becomes "1.250.50", whose two
    // points make it no amount.
    const Cents cents = parseMoney(text.replace(',', '.'));
    if (cents < 0)
        throw FormatError("Tutar geçersiz.");
    return cents;
}

/// -1 for an amount that is refused before anything is sent.
Cents amountOrNone(const QString& text) {
    // Lets addPayment() build and compare a payment before its amount is known to be good.
    // amountOf() never returns a negative number, so -1 cannot be mistaken for a real amount.
    try {
        return amountOf(text);
    } catch (const Error&) {
        return -1;
    }
}

} // namespace

// isPendingUnconfirmed_ is set from the member because the parameter has been moved from by then,
// so pendingPayment_ must be declared before it. A payment handed in here counts as unconfirmed
// from the start.
RemoteFinanceDialog::RemoteFinanceDialog(QWidget* owner, RemoteAdminClient client,
                                         const StudentSummary& student, QString schoolYear,
                                         std::optional<RemotePayment> unconfirmedPayment,
                                         std::function<void(const Ending&)> onEnd)
    : Dialog(owner, student.pupil.fullName(), 560),
      client_(std::move(client)),
      studentId_(student.id),
      schoolYear_(std::move(schoolYear)),
      accountUpdatedAt_(student.accountUpdatedAt),
      pendingPayment_(std::move(unconfirmedPayment)),
      isPendingUnconfirmed_(pendingPayment_.has_value()),
      onEnd_(std::move(onEnd)),
      fee_(amountField("Yıllık aidat (TL)", student.fees.annualFeeCents)),
      discount_(amountField("Genel indirim (TL)", student.fees.discountCents)),
      sibling_(amountField("Kardeş indirimi (TL)", student.fees.siblingDiscountCents)),
      scholarship_(amountField("Burs tutarı (TL)", student.fees.scholarshipCents)),
      amount_(new TextField({.label = "Yeni ödeme tutarı (TL)"})),
      receipt_(new TextField(
          {.label = "Makbuz numarası", .maximumLength = FinancePayment::receiptNoRule.maximumLength})),
      method_(new ChoiceField(
          {.label = "Ödeme yöntemi", .choices = FinancePayment::remoteMethods(), .value = "NAKIT"})) {
    auto* unconfirmed = new Banner;
    // An unconfirmed payment of another school year is not filled in, as it would be booked to the
    // wrong year. It stays pending all the same and goes back to the caller on closing, unless
    // another payment takes its place.
    if (pendingPayment_ && pendingPayment_->schoolYear == schoolYear_) {
        amount_->setValue(moneyInput(pendingPayment_->amountCents, MoneyStyle::Point));
        receipt_->setValue(pendingPayment_->receiptNo);
        method_->setValue(pendingPayment_->paymentMethod);
        unconfirmed->setMessage(
            "Bu ödemenin çağrı bilgisayarına kaydedilip kaydedilmediği bilinmiyor. Listede ödenen tutarı kontrol "
            "edin; aynı bilgilerle yeniden eklerseniz ödeme bir kez kaydedilir.",
            Banner::Tone::Warning);
    }
    setContent({
        aligned(new Chip({schoolYear_, theme::primary, "calendar_month"}), Qt::AlignLeft),
        unconfirmed,
        evenRow({fee_, discount_}),
        evenRow({sibling_, scholarship_}),
        divider(),
        evenRow({amount_, receipt_}),
        method_,
    });
    closeButton_ = addCancelButton("Kapat");
    saveButton_ = addButton(tonalButton("Aidatı kaydet", "save", [this] { saveAccount(); }));
    payButton_ = addButton(filledButton("Ödeme ekle", "add_card", [this] { addPayment(); }));
    // Closing by hand must report an unconfirmed payment as well, or its key would be lost and a
    // later retry would count as a new payment.
    setOnDismissed([this] { onEnd_({.unconfirmedPayment = this->unconfirmedPayment()}); });
}

void RemoteFinanceDialog::saveAccount() {
    // The fields are read here, as widgets belong to the GUI thread, but their texts are parsed
    // inside the request. A bad amount thus ends in the same failure handler as a refusal, and it
    // throws before saveAccount() is called. readUpdatedAt names the state of the account that
    // this dialog was opened with.
    submit(saveButton_,
           [client = client_, id = studentId_, year = schoolYear_, readUpdatedAt = accountUpdatedAt_,
            fee = fee_->value(), discount = discount_->value(), sibling = sibling_->value(),
            scholarship = scholarship_->value()] {
               client.saveAccount(id, year,
                                  {.annualFeeCents = amountOf(fee),
                                   .discountCents = amountOf(discount),
                                   .siblingDiscountCents = amountOf(sibling),
                                   .scholarshipCents = amountOf(scholarship)},
                                  readUpdatedAt);
           });
}

void RemoteFinanceDialog::addPayment() {
    RemotePayment payment = {
        .studentId = studentId_,
        .schoolYear = schoolYear_,
        .amountCents = amountOrNone(amount_->value()),
        .paymentMethod = method_->value(),
        .receiptNo = receipt_->trimmed(),
    };
    // A retry of the same payment keeps its key, so that the call computer stores it once whatever number of
    // answers were lost; any other payment is a new one.
    const bool isRetry = pendingPayment_ && pendingPayment_->isSamePaymentAs(payment);
    payment.idempotencyKey =
        isRetry ? pendingPayment_->idempotencyKey : QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Stored before sending, so that the next press has something to compare with however this
    // request ends.
    pendingPayment_ = payment;
    // A retry keeps the doubt of the earlier attempt: if the first answer was lost and the second
    // try is plainly refused, the first may still have been stored. A new payment starts without
    // doubt.
    isPendingUnconfirmed_ = isRetry && isPendingUnconfirmed_;
    submit(payButton_, [client = client_, payment, amount = amount_->value()]() mutable {
        // Parses the text again, this time letting the error through, so the -1 of a refused
        // amount never reaches addPayment().
        payment.amountCents = amountOf(amount);
        client.addPayment(payment);
    });
}

void RemoteFinanceDialog::submit(Button* pressed, Callback request) {
    // The pressed button tells the two requests apart, so a third kind of request would need more
    // than this comparison.
    const bool isPayment = pressed == payButton_;
    const auto refused = [this, isPayment](const Failure& failure) {
        // Only a payment is carried over to the next dialog; an unconfirmed account save is
        // settled by reading the list again.
        if (failure.is<UnconfirmedChangeError>() && isPayment)
            isPendingUnconfirmed_ = true;
        if (failure.is<UnconfirmedChangeError>() || failure.is<StaleRecordError>()) {
            // The list shows what the call computer holds now; the dialog's values may be out of date.
            showWarning(this, failure.message(), theme::warning);
            return end(true);
        }
        showFailure(this, "İşlem tamamlanamadı: " + failure.message());
    };
    // The other actions are off while a request runs. Closing in between would report the
    // payment's state before the answer is known.
    Task(this)
        .busy(pressed)
        .disables({closeButton_, isPayment ? saveButton_ : payButton_})
        .onFailure(refused)
        .run(std::move(request), [this, isPayment] {
            if (isPayment) {
                // Must come before end(), which would otherwise report the stored payment as
                // unconfirmed if it had been in doubt.
                pendingPayment_.reset();
                isPendingUnconfirmed_ = false;
            }
            // An earlier failure's notice left standing would invite paying twice.
            showSuccess(this, isPayment ? "Ödeme kaydedildi." : "Aidat kaydedildi.");
            end(true);
        });
}

std::optional<RemotePayment> RemoteFinanceDialog::unconfirmedPayment() const {
    // A payment that was refused outright stays pending for its key, but is not reported, since it
    // is known not to be stored.
    return isPendingUnconfirmed_ ? pendingPayment_ : std::nullopt;
}

void RemoteFinanceDialog::end(bool isListStale) {
    // The ending and the callback are copied before finish(), so that nothing of the dialog is
    // needed once it has closed.
    const Ending ending = {.isListStale = isListStale, .unconfirmedPayment = unconfirmedPayment()};
    const auto onEnd = onEnd_;
    finish();
    onEnd(ending);
}

} // namespace merovia
