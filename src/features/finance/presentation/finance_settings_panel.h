#pragma once

#include "features/finance/domain/finance_settings.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// Edits the payment centre's settings. Nothing else sees its fields until they are saved.
class FinanceSettingsPanel : public QWidget {
public:
    explicit FinanceSettingsPanel(Callback onSaved);

    void setSettings(const FinanceSettings& settings);

private:
    FinanceSettings editedSettings() const;
    void save();

    Callback onSaved_;
    ui::TextField* schoolYear_;
    ui::TextField* iban_;
    ui::TextField* accountHolder_;
    ui::ChoiceField* schoolType_;
    ui::Toggle* enabled_;
    ui::Button* saveButton_;
};

} // namespace merovia
