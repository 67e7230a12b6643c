/*
 * Shows the payment settings in a form, checks them and stores them. setSettings() fills the
 * fields; save() validates, gathers them through editedSettings() and writes them in a task.
 * onSaved_ runs only after the write succeeded, so a failed save leaves the typed values in place.
 */
#include "features/finance/presentation/finance_settings_panel.h"

#include "features/finance/data/finance_repository.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

// The type's name is the key, which setSettings() selects by and editedSettings() turns back into
// a type.
Vocabulary schoolTypeChoices() {
    Vocabulary choices;
    for (const FinanceSchoolType& type : FinanceSchoolType::all())
        choices.push_back({type.name, type.label});
    return choices;
}

OptionalText checkSchoolYear(const QString& typed) {
    if (isSchoolYear(typed.trimmed()))
        return std::nullopt;
    return "Eğitim dönemini 2026-2027 biçiminde girin.";
}

OptionalText checkIban(const QString& typed) {
    // The IBAN is optional, so blank text passes. Other text is normalised before the test, though
    // only for the test: the field keeps what was typed.
    if (isBlank(typed) || isTurkishIban(normalizeIban(typed)))
        return std::nullopt;
    return "IBAN, TR ile başlayan 26 karakter olmalıdır.";
}

} // namespace

FinanceSettingsPanel::FinanceSettingsPanel(Callback onSaved) : onSaved_(std::move(onSaved)) {
    schoolYear_ = new TextField({.label = "Eğitim dönemi", .hint = "2026-2027", .check = checkSchoolYear});
    iban_ = new TextField({.label = "Okul IBAN",
                           .hint = "TR000000000000000000000000",
                           .filter = [](const QString& typed) { return typed.toUpper(); },
                           .check = checkIban});
    accountHolder_ = new TextField({.label = "Hesap sahibi"});
    schoolType_ = new ChoiceField({.label = "Kurum türü", .choices = schoolTypeChoices()});
    enabled_ = new Toggle({.label = "Ödeme merkezi etkin"});
    saveButton_ = filledButton("Ayarları Kaydet", "save", [this] { save(); });

    Card* form = card({
        evenRow({schoolYear_, iban_}),
        evenRow({accountHolder_, schoolType_}),
        divider(),
        enabled_,
        row({stretch(), saveButton_}),
    });
    setLayout(column({scrolling(column({form, stretch()}))}));
}

// Overwrites every field, including edits that have not been saved.
void FinanceSettingsPanel::setSettings(const FinanceSettings& settings) {
    schoolYear_->setValue(settings.schoolYear);
    iban_->setValue(settings.bank.iban);
    accountHolder_->setValue(settings.bank.accountHolder);
    schoolType_->setValue(settings.schoolType.name);
    enabled_->setChecked(settings.isEnabled);
}

FinanceSettings FinanceSettingsPanel::editedSettings() const {
    return {
        .isEnabled = enabled_->isChecked(),
        .schoolYear = schoolYear_->value(),
        .bank = {.accountHolder = accountHolder_->value(), .iban = iban_->value()},
        .schoolType = FinanceSchoolType::fromSetting(schoolType_->value()),
    };
}

void FinanceSettingsPanel::save() {
    if (!validateFields(this))
        return;
    // The settings are copied out of the fields before the work starts, so typing during the save
    // does not alter what is written. The button stays busy meanwhile, and the school type cannot
    // be changed.
    Task(this)
        .busy(saveButton_)
        .disables({schoolType_})
        .failurePrefix("Ödeme ayarları kaydedilemedi: ")
        .run([settings = editedSettings()] { FinanceRepository().saveModuleSettings(settings); }, onSaved_);
}

} // namespace merovia
