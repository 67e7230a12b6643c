#pragma once

#include "features/finance/data/finance_repository.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// The fields of a payment that is being received.
class PaymentForm : public QWidget {
public:
    /// `onAdd` gets a payment above zero, without its pupil and year.
    PaymentForm(const QString& payerName, std::function<void(NewPayment)> onAdd);

    /// Makes room for the next payment; the payer and the method stay.
    void clear();

    ui::Button* addButton() const { return addButton_; }

private:
    NewPayment payment() const;

    ui::TextField* amount_;
    ui::TextField* payer_;
    ui::ChoiceField* method_;
    ui::TextField* receiptNo_;
    ui::TextField* note_;
    ui::Button* addButton_;
};

} // namespace merovia
