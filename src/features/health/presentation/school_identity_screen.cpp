/*
 * Loads the school's name and logo path into two text fields and writes both back on request. The
 * button and the submit action of either field lead to the same save. That method checks the
 * fields first and then hands their values to a task.
 */
#include "features/health/presentation/school_identity_screen.h"

#include "features/health/data/school_identity_repository.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

SchoolIdentityScreen::SchoolIdentityScreen()
    : Page("Okul Bilgileri"),
      name_(new TextField({.label = "Okul adı",
                           .help = "Tahsilat makbuzlarında bu ad yazar.",
                           .icon = "school",
                           .check = required("Okul adı boş bırakılamaz."),
                           .onSubmit = [this] { save(); }})),
      logoPath_(new TextField(
          {.label = "Okul logosu dosya yolu", .icon = "image", .onSubmit = [this] { save(); }})),
      saveButton_(filledButton("Okul bilgilerini kaydet", "save", [this] { save(); })) {
    auto* form = new LoadView(section({"account_balance", "Okul kimliği", "Okul adı ve logo yolu"},
                                      {name_, logoPath_, row({stretch(), saveButton_})}));
    setScrollingBody({form});
    form->load([] { return SchoolIdentityRepository().load(); },
               [this](const SchoolIdentity& identity) {
                   name_->setValue(identity.name);
                   logoPath_->setValue(identity.logoPath);
               });
}

void SchoolIdentityScreen::save() {
    // The name is the only field given a check here, so its error alone explains a failed
    // validation. A check on the logo path would need its own error shown too.
    if (!validateFields(this)) {
        showFailure(this, name_->error(), periods().notice);
        return;
    }
    // Taken from the widgets before the task starts and captured by copy, so the work itself never
    // touches a field.
    const SchoolIdentity identity = {.name = name_->value(), .logoPath = logoPath_->value()};
    Task(this)
        .busy(saveButton_)
        .run([identity] { SchoolIdentityRepository().save(identity); },
             [this] { showSuccess(this, "Okul bilgileri kaydedildi."); });
}

} // namespace merovia
