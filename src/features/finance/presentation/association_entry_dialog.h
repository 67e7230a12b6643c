#pragma once

#include "features/finance/domain/association_entry.h"
#include "features/finance/presentation/past_day_button.h"
#include "features/finance/presentation/positive_amount_field.h"
#include "ui/choice_fields.h"

namespace merovia {

/// Asks for one entry of the association's ledger. Storing it is the opener's business.
class AssociationEntryDialog : public ui::Dialog {
public:
    AssociationEntryDialog(QWidget* owner, std::function<void(const AssociationEntry&)> onEntered);

private:
    AssociationEntry entry() const;

    /// The confirmation is given for one type and one day, so a change of either takes it back.
    void askAnew();
    void updateSaveButton();

    ui::ChoiceField* type_;
    PastDayButton* date_;
    PositiveAmountField* amount_;
    ui::TextArea* note_;
    ui::Toggle* voluntary_;
    ui::Button* saveButton_;
};

} // namespace merovia
