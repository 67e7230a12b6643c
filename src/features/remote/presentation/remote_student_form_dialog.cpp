#include "features/remote/presentation/remote_student_form_dialog.h"

#include "core/format/person_name.h"
#include "core/format/turkish_phone.h"
#include "features/students/domain/student.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

constexpr const char* missingValue = "Bu alan zorunludur.";

TextField* nameField(const QString& label, const QString& value) {
    return new TextField({.label = label,
                          .value = value,
                          .maximumLength = StudentTextRules::name.maximumLength,
                          .filter = capitalizeWords,
                          .check = fitting(StudentTextRules::name, required(missingValue))});
}

/// The server lists only the active classes, and a pupil may be in another.
ChoiceField* classField(const std::vector<RemoteClass>& classes, const RemoteStudent& student) {
    Vocabulary choices;
    for (const RemoteClass& schoolClass : classes)
        choices.push_back({QString::number(schoolClass.id), schoolClass.label});
    const QString current = student.classId ? QString::number(*student.classId) : QString();
    if (student.classId && !hasKey(choices, current))
        choices.push_back({current, student.className.value_or("-")});
    return new ChoiceField({.label = "Sınıf ve şube",
                            .choices = choices,
                            .value = current,
                            .check = required("Bir sınıf seçin.")});
}

OptionalText checkPhone(const QString& phone) {
    if (isBlank(phone))
        return missingValue;
    TurkishPhoneNormalizer::normalize(phone);
    return std::nullopt;
}

TextField* studentPinField(bool isEditing) {
    const auto check = [isEditing](const QString& pin) -> OptionalText {
        if (isFourDigits(pin) || (isEditing && pin.isEmpty()))
            return std::nullopt;
        return "PIN tam 4 rakam olmalıdır.";
    };
    return pinField({.label = isEditing ? "Yeni PIN (değişmeyecekse boş bırakın)" : "4 haneli öğrenci PIN’i",
                     .check = check});
}

} // namespace

RemoteStudentFormDialog::RemoteStudentFormDialog(QWidget* owner, const std::vector<RemoteClass>& classes,
                                                 const std::optional<RemoteStudent>& student,
                                                 std::function<void(const RemoteStudentDraft&)> onSave)
    : Dialog(owner, student ? "Öğrenciyi düzenle" : "Yeni öğrenci", 560) {
    const RemoteStudent shown = student.value_or(RemoteStudent());
    if (student) {
        studentId_ = student->id;
        updatedAt_ = student->updatedAt;
    }
    schoolNo_ = new TextField({.label = "Okul numarası",
                               .value = shown.schoolNo.value_or(""),
                               .maximumLength = StudentTextRules::schoolNo.maximumLength,
                               .filter = digitsOf,
                               .check = required(missingValue)});
    firstName_ = nameField("Adı", shown.firstName);
    lastName_ = nameField("Soyadı", shown.lastName);
    class_ = classField(classes, shown);
    guardianName_ = nameField("Ebeveyn / veli", shown.guardianName.value_or(""));
    guardianPhone_ =
        phoneField({.label = "Ebeveyn / veli telefonu",
                    .value = TurkishPhoneNormalizer::formatForDisplayOrOriginal(shown.guardianPhone),
                    .check = checkPhone});
    pin_ = studentPinField(student.has_value());

    setContent({schoolNo_, evenRow({firstName_, lastName_}), class_, evenRow({guardianName_, guardianPhone_}),
                pin_});
    setDismissedByOutsideClick(false);
    addCancelButton();
    addDefaultButton("Kaydet", "save", [this, onSave = std::move(onSave)] {
        if (!validateFields(this))
            return;
        finish();
        onSave(draft());
    });
}

RemoteStudentDraft RemoteStudentFormDialog::draft() const {
    return {
        .id = studentId_,
        .schoolNo = schoolNo_->trimmed(),
        .firstName = firstName_->trimmed(),
        .lastName = lastName_->trimmed(),
        .classId = class_->value().toLongLong(),
        .guardianName = guardianName_->trimmed(),
        .guardianPhone = guardianPhone_->trimmed(),
        .pin = pin_->value(),
        .expectedUpdatedAt = updatedAt_,
    };
}

} // namespace merovia
