#pragma once

#include "features/cards/domain/card_order.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// Follows one order from payment to delivery. Entering the card's number here binds the card to its pupil.
class CardOrderDialog : public ui::Dialog {
public:
    CardOrderDialog(QWidget* owner, const CardOrder& order, Callback onSaved);

private:
    CardOrderProgress entered() const;
    void save();

    Id orderId_;
    Id studentId_;
    Callback onSaved_;
    ui::ChoiceField* status_;
    ui::ChoiceField* paymentStatus_;
    ui::TextField* price_;
    ui::ChoiceField* paymentMethod_;
    ui::TextField* serial_;
    ui::TextField* uid_;
    ui::TextField* shippingCompany_;
    ui::TextField* trackingNo_;
    ui::TextArea* note_;
    ui::Button* saveButton_;
};

} // namespace merovia
