#include "features/handover/presentation/guardian_form_dialog.h"

#include "features/handover/data/student_delivery_repository.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

GuardianFormDialog::GuardianFormDialog(QWidget* owner, Id studentId, Callback onSaved)
    : Dialog(owner, "Yetkili teslim kişisi"),
      studentId_(studentId),
      onSaved_(std::move(onSaved)),
      fullName_(new TextField({.label = "Ad soyad", .icon = "person"})),
      phone_(new TextField({.label = "Telefon", .icon = "phone"})),
      relationship_(new TextField({.label = "Yakınlık", .icon = "family_restroom"})) {
    setContent({fullName_, evenRow({phone_, relationship_})});
    addCancelButton();
    saveButton_ = addDefaultButton("Kaydet", "save", [this] { save(); });
}

void GuardianFormDialog::save() {
    const GuardianDraft draft = {
        .fullName = fullName_->value(),
        .phone = phone_->value(),
        .relationship = relationship_->value(),
    };
    Task(this)
        .busy(saveButton_)
        .logAs("ASYNC")
        .onFailure([this](const Failure& failure) { showRefusal(failure); })
        .run([studentId = studentId_, draft] { StudentDeliveryRepository().saveGuardian(studentId, draft); },
             [this] {
                 finish();
                 if (owner())
                     onSaved_();
             });
}

void GuardianFormDialog::showRefusal(const Failure& failure) {
    if (!failure.is<ArgumentError>())
        return showFailure(this, failure.message());
    fullName_->setError(failure.message());
    fullName_->setFocus();
}

} // namespace merovia
