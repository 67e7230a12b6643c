#include "features/school/presentation/quick_teacher_dialog.h"

#include "features/school/data/admin_repository.h"
#include "features/school/presentation/field_checks.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

QuickTeacherDialog::QuickTeacherDialog(QWidget* owner, QString assignedUnit, std::function<void(Id)> onAdded)
    : Dialog(owner, "Yeni Öğretmen"),
      assignedUnit_(std::move(assignedUnit)),
      onAdded_(std::move(onAdded)),
      firstName_(new TextField({.label = "Ad", .check = requiredField()})),
      lastName_(new TextField({.label = "Soyad", .check = requiredField()})),
      title_(new TextField({.label = "Branş / unvan"})),
      pin_(pinField({.label = "4 haneli uzaktan giriş PIN’i", .icon = "lock", .check = checkTeacherPin})) {
    setContent({evenRow({firstName_, lastName_}), title_, pin_});
    addCancelButton();
    addButton_ = addDefaultButton("Öğretmeni Ekle", "person_add", [this] { add(); });
}

void QuickTeacherDialog::add() {
    if (!validateFields(this))
        return;
    const StaffDraft teacher = {
        .firstName = firstName_->value(),
        .lastName = lastName_->value(),
        .title = title_->value(),
        .assignedUnit = assignedUnit_,
        .pin = pin_->value(),
    };
    Task(this)
        .busy(addButton_)
        .run([teacher] { return AdminRepository().saveStaff(teacher); },
             [this](Id teacherId) {
                 finish();
                 onAdded_(teacherId);
             });
}

} // namespace merovia
