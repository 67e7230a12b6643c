#include "features/remote/presentation/remote_finance_dialog.h"

#include "features/finance/domain/fee_records.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

/// No key is filtered out: a dropped minus sign would turn a slip into another amount.
TextField* amountField(const QString& label, Cents cents) {
    return new TextField({.label = label, .value = moneyInput(cents, MoneyStyle::Point)});
}

/// A comma or a point begins the kuruş, so an amount with both is refused.
Cents amountOf(QString text) {
    const Cents cents = parseMoney(text.replace(',', '.'));
    if (cents < 0)
        throw FormatError("Tutar geçersiz.");
    return cents;
}

} // namespace

RemoteFinanceDialog::RemoteFinanceDialog(QWidget* owner, RemoteAdminClient client,
                                         const StudentSummary& student, QString schoolYear, Callback onSaved)
    : Dialog(owner, student.pupil.fullName(), 560),
      client_(std::move(client)),
      studentId_(student.id),
      schoolYear_(std::move(schoolYear)),
      onSaved_(std::move(onSaved)),
      fee_(amountField("Yıllık aidat (TL)", student.fees.annualFeeCents)),
      discount_(amountField("Genel indirim (TL)", student.fees.discountCents)),
      sibling_(amountField("Kardeş indirimi (TL)", student.fees.siblingDiscountCents)),
      scholarship_(amountField("Burs tutarı (TL)", student.fees.scholarshipCents)),
      amount_(new TextField({.label = "Yeni ödeme tutarı (TL)"})),
      receipt_(new TextField(
          {.label = "Makbuz numarası", .maximumLength = FinancePayment::receiptNoRule.maximumLength})),
      method_(new ChoiceField(
          {.label = "Ödeme yöntemi", .choices = FinancePayment::remoteMethods(), .value = "NAKIT"})) {
    setContent({
        aligned(new Chip({schoolYear_, theme::primary, "calendar_month"}), Qt::AlignLeft),
        evenRow({fee_, discount_}),
        evenRow({sibling_, scholarship_}),
        divider(),
        evenRow({amount_, receipt_}),
        method_,
    });
    closeButton_ = addCancelButton("Kapat");
    saveButton_ = addButton(tonalButton("Aidatı kaydet", "save", [this] { saveAccount(); }));
    payButton_ = addButton(filledButton("Ödeme ekle", "add_card", [this] { addPayment(); }));
}

void RemoteFinanceDialog::saveAccount() {
    submit(saveButton_,
           [client = client_, id = studentId_, year = schoolYear_, fee = fee_->value(),
            discount = discount_->value(), sibling = sibling_->value(), scholarship = scholarship_->value()] {
               client.saveAccount(id, year,
                                  {.annualFeeCents = amountOf(fee),
                                   .discountCents = amountOf(discount),
                                   .siblingDiscountCents = amountOf(sibling),
                                   .scholarshipCents = amountOf(scholarship)});
           });
}

void RemoteFinanceDialog::addPayment() {
    RemotePayment payment = {
        .studentId = studentId_,
        .schoolYear = schoolYear_,
        .paymentMethod = method_->value(),
        .receiptNo = receipt_->trimmed(),
    };
    submit(payButton_, [client = client_, payment, amount = amount_->value()]() mutable {
        payment.amountCents = amountOf(amount);
        client.addPayment(payment);
    });
}

void RemoteFinanceDialog::submit(Button* pressed, Callback request) {
    Task(this)
        .busy(pressed)
        .disables({closeButton_, pressed == saveButton_ ? payButton_ : saveButton_})
        .failurePrefix("İşlem tamamlanamadı: ")
        .run(std::move(request), [this, pressed] {
            // An earlier failure's notice left standing would invite paying twice.
            showSuccess(this, pressed == payButton_ ? "Ödeme kaydedildi." : "Aidat kaydedildi.");
            finish();
            onSaved_();
        });
}

} // namespace merovia
