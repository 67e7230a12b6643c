#include "features/finance/presentation/payment_form.h"

#include "core/format/person_name.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

PaymentForm::PaymentForm(const QString& payerName, std::function<void(NewPayment)> onAdd) {
    amount_ = moneyField({.label = "Alınan ödeme"});
    payer_ = new TextField({.label = "Ödemeyi yapan veli / kişi",
                            .value = payerName,
                            .maximumLength = FinancePayment::payerNameRule.maximumLength,
                            .filter = capitalizeWords,
                            .check = fitting(FinancePayment::payerNameRule)});
    method_ = new ChoiceField(
        {.label = "Ödeme yöntemi", .choices = FinancePayment::deskMethods(), .value = "NAKIT"});
    receiptNo_ = new TextField({.label = "Makbuz numarası",
                                .hint = "Boşsa otomatik verilir",
                                .maximumLength = FinancePayment::receiptNoRule.maximumLength,
                                .check = fitting(FinancePayment::receiptNoRule)});
    note_ = new TextField(
        {.label = "Ödeme açıklaması",
         .maximumLength = FinancePayment::noteRule.maximumLength,
         .check = fitting(FinancePayment::noteRule, [this](const QString& note) -> OptionalText {
             if (FinancePayment::isNoteWithinLimit(paymentNote(payerOrUnknown(payer_->value()), note)))
                 return std::nullopt;
             return FinancePayment::noteTooLong;
         })});
    addButton_ = filledButton("Ödeme Ekle", "add_card", [this, onAdd = std::move(onAdd)] {
        if (validateFields(this) && payment().amountCents > 0)
            onAdd(payment());
    });
    setLayout(column(
        {evenRow({amount_, payer_}), method_, evenRow({receiptNo_, note_}), row({stretch(), addButton_})}));
}

void PaymentForm::clear() {
    for (TextField* field : {amount_, receiptNo_, note_})
        field->setValue({});
}

NewPayment PaymentForm::payment() const {
    return {
        .amountCents = parseMoney(amount_->value()),
        .paymentMethod = method_->value(),
        .receiptNo = receiptNo_->value(),
        .payerName = payer_->value(),
        .note = note_->value(),
    };
}

} // namespace merovia
