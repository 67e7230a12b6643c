/*
 * Collects one ledger entry and hands it to onEntered after the dialog has finished. The chosen
 * type decides which fields are shown, and a change of type or day goes through askAnew(). Saving
 * needs valid fields and, for anything but an expense, a ticked confirmation.
 */
#include "features/finance/presentation/association_entry_dialog.h"

#include "base/timestamp.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

AssociationEntryDialog::AssociationEntryDialog(QWidget* owner,
                                               std::function<void(const AssociationEntry&)> onEntered)
    : Dialog(owner, "Birlik kaydı ekle") {
    type_ = new ChoiceField({.label = "İşlem türü",
                             .choices = AssociationEntry::types(),
                             .value = AssociationEntry::cashDonation,
                             .onChange = [this](const QString&) { askAnew(); }});
    date_ = new PastDayButton({}, [this] { askAnew(); });
    amount_ = new PositiveAmountField("Geçerli bir tutar girin.");
    note_ = new TextArea({.lines = 2, .check = required("Açıklama girin.")});
    voluntary_ = new Toggle({.label = "Gönüllü bağış, okul kayıt dönemi dışında alındı.",
                             .look = Toggle::Look::CheckBox,
                             .onChange = [this](bool) { updateSaveButton(); }});
    setContent({row({grow(type_), aligned(date_, Qt::AlignBottom)}), amount_, note_, voluntary_});
    addCancelButton();
    saveButton_ = addDefaultButton("Kaydet", "save", [this, onEntered = std::move(onEntered)] {
        if (!validateFields(this))
            return;
        finish();
        onEntered(entry());
    });
    // Comes last because askAnew() touches the fields and the save button created above.
    askAnew();
}

AssociationEntry AssociationEntryDialog::entry() const {
    AssociationEntry entry = {
        .entryType = type_->value(), .entryDate = isoDate(date_->day()), .description = note_->value()};
    // The hidden amount field may still hold a sum typed for another type, so an entry in kind
    // leaves the amount at its default.
    if (!entry.isInKind())
        entry.amountCents = amount_->cents();
    return entry;
}

void AssociationEntryDialog::askAnew() {
    const bool isInKind = entry().isInKind();
    amount_->setVisible(!isInKind);
    note_->setLabel(isInKind ? "Malzeme, miktar ve belge bilgisi" : "Açıklama ve belge bilgisi");
    voluntary_->setVisible(type_->value() != AssociationEntry::expense);
    voluntary_->setChecked(false);
    // Needed even if the tick did not change, since the button also depends on whether the box is
    // hidden.
    updateSaveButton();
}

void AssociationEntryDialog::updateSaveButton() {
    // isVisible() would be false for every child until the dialog opens, and the constructor
    // already gets here. isHidden() reflects the box's own setting.
    saveButton_->setEnabled(voluntary_->isHidden() || voluntary_->isChecked());
}

} // namespace merovia
