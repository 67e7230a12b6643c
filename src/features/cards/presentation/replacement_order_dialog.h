#pragma once

#include "features/cards/domain/card_order.h"
#include "ui/lookup_field.h"
#include "ui/text_fields.h"

namespace merovia {

/// Orders a card in place of a lost or damaged one, or a spare.
class ReplacementOrderDialog : public ui::Dialog {
public:
    /// `students` is never empty.
    ReplacementOrderDialog(QWidget* owner, const std::vector<CardHolder>& students,
                           std::function<void(Id orderId)> onCreated);

private:
    void createOrder();

    std::function<void(Id)> onCreated_;
    ui::LookupField* student_;
    ui::ChoiceField* type_;
    ui::TextField* price_;
    ui::TextArea* note_;
    ui::Button* createButton_;
};

} // namespace merovia
