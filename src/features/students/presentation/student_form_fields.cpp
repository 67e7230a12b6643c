/*
 * Builds the cards of the pupil form, checks their fields and turns them into a `StudentDraft`.
 * The record as read stays untouched in `student_`; it fills the fields, decides between a new
 * pupil and an edit, and goes into the draft for comparison. Classes and PINs arrive through
 * tasks, so `validate` holds the form back until they are there. `draft` relies on that check and
 * must follow it.
 */
#include "features/students/presentation/student_form_fields.h"

#include "base/clock.h"
#include "core/format/person_name.h"
#include "core/format/turkish_phone.h"
#include "features/school/data/admin_repository.h"
#include "features/students/data/student_pin_repository.h"
#include "features/students/presentation/profile_photo_panel.h"
#include "ui/kit.h"

#include <QComboBox>
#include <QLineEdit>

namespace merovia {

using namespace ui;

namespace {

TextField* checkedWhileEdited(TextField* field) {
    // `textEdited` fires for the user's typing but not for texts set by code, so a field filled by
    // the form doesn't show an error by itself. With the field as context, the connection ends
    // when the field does.
    QObject::connect(field->lineEdit(), &QLineEdit::textEdited, field, &Field::validate);
    return field;
}

TextField* nameField(const QString& label, const QString& value, const QString& help = {}) {
    return checkedWhileEdited(new TextField({
        .label = label,
        .value = value,
        .help = help,
        .maximumLength = StudentTextRules::name.maximumLength,
        .filter = capitalizeWords,
        .check = fitting(StudentTextRules::name, required("Bu alan zorunludur.")),
    }));
}

OptionalText schoolNumberProblem(const QString& value) {
    // Must come first: a blank value has no digits, so it would equal its own digits below and
    // pass.
    if (isBlank(value))
        return "Okul numarası zorunludur.";
    // Blanks around the number are allowed, since `draft` trims them: " 123 " passes, "12a"
    // doesn't.
    if (digitsOf(value) != value.trimmed())
        return "Okul numarası yalnız rakamlardan oluşmalıdır.";
    return std::nullopt;
}

OptionalText phoneProblem(const QString& value) {
    TurkishPhoneNormalizer::normalize(value); // throws what is wrong
    return std::nullopt;
}

/// Pupils of older versions name their class by its texts alone.
bool isClassOf(const Student& student, const SchoolClass& schoolClass) {
    // Where there is an id it decides alone, even if the texts name another class. Otherwise "5"
    // with "b" matches level "5", branch "B", as blanks at the ends and the case of the branch
    // don't count.
    if (student.classId)
        return schoolClass.id == *student.classId;
    return schoolClass.level.trimmed() == student.className.value_or("").trimmed() &&
           schoolClass.branch.trimmed().toUpper() == student.branchName.value_or("").trimmed().toUpper();
}

} // namespace

StudentFormFields::StudentFormFields(Student student) : student_(std::move(student)) {
    auto* cardNotice = new Card(
        headingRow({
            .icon = "credit_card",
            .title = "Kart talebi otomatik oluşturulur",
            .subtitle =
                "Yeni öğrenci kaydedilince Kart Satış Merkezi’nde bekleyen sipariş oluşur. Kart UID okul tarafından bu ekranda girilmez.",
        }),
        theme::gap);
    cardNotice->colored(theme::tint(theme::primary, 0.06), theme::tint(theme::primary, 0.3));
    // The sections create the fields that the other methods use, so they must be built before
    // `loadClasses`, which touches `class_` at once.
    setLayout(column({cardNotice, pupilSection(), familySection(), specialStatusSection()}));
    loadClasses();
}

bool StudentFormFields::validate() {
    // The fields are checked first, so that their errors show even while a photo or PIN is still
    // under way.
    return validateFields(this) && !photo_->isBusy() && !renewPin_->isBusy();
}

StudentDraft StudentFormFields::draft() const {
    // The field's value is a class id as text. Both dereferences need a loaded list and a chosen
    // class, which `classProblem` demands during `validate`.
    const SchoolClass& schoolClass =
        *std::ranges::find(*classes_, class_->value().toLongLong(), &SchoolClass::id);
    // Starting from the record as read carries over what the form has no field for, such as the
    // id, `isActive` and `createdAt`.
    Student student = student_;
    student.schoolNo = schoolNo_->trimmed();
    student.firstName = firstName_->trimmed();
    student.lastName = lastName_->trimmed();
    student.classId = schoolClass.id;
    student.className = schoolClass.level;
    student.branchName = schoolClass.branch;
    student.photoPath = photo_->path();
    student.guardianName = guardianName_->trimmed();
    // The same call as in `phoneProblem`, so a number that passed the check doesn't throw here.
    student.guardianPhone = TurkishPhoneNormalizer::normalize(guardianPhone_->value());
    student.siblingGroup = familyCode_->trimmed();
    student.specialStatusColor = color_->value();
    student.specialStatusNote = note_->value();
    student.targetUnit = Student::defaultTargetUnit;
    student.updatedAt = Clock::now();
    // A new pupil gets one and the same instant for both times, as the clock is read once.
    if (!isEditing())
        student.createdAt = student.updatedAt;
    // `previousPhotoPath` and `asRead` come from `student_`, not from the edited copy: they tell
    // what the row held when the form opened, whatever the user has changed since.
    return {
        .student = student,
        .pin = pin_->trimmed(),
        .previousPhotoPath = nullIfBlank(student_.photoPath),
        .asRead = isEditing() ? std::optional(student_) : std::nullopt,
        .newPhoto = photo_->newPhoto(),
    };
}

QWidget* StudentFormFields::pupilSection() {
    schoolNo_ = checkedWhileEdited(new TextField({
        .label = "Okul numarası",
        .value = student_.schoolNo.value_or(""),
        .help = "Yalnız rakam girilir ve her öğrenci için benzersizdir.",
        .maximumLength = StudentTextRules::schoolNo.maximumLength,
        .filter = digitsOf,
        .check = schoolNumberProblem,
    }));
    firstName_ = nameField("Adı", student_.firstName);
    lastName_ = nameField("Soyadı", student_.lastName);
    photo_ = new ProfilePhotoPanel(student_.photoPath);
    class_ = new LookupField({
        .label = "Sınıf ve şube",
        .help = "Klavyeden yazma, ok tuşları ve Enter kullanılabilir.",
        .check = [this](const QString& key) { return classProblem(key); },
    });
    return card({evenRow({schoolNo_, firstName_, lastName_}), row({grow(photo_, 5), grow(class_, 3)})});
}

QWidget* StudentFormFields::familySection() {
    guardianName_ = nameField("Ebeveyn / veli adı soyadı", student_.guardianName.value_or(""),
                              "Pencere açılmaz; bilgiyi doğrudan yazın.");
    guardianPhone_ = checkedWhileEdited(phoneField({
        .label = "Ebeveyn / veli telefonu",
        .value = TurkishPhoneNormalizer::formatForDisplayOrOriginal(student_.guardianPhone.value_or("")),
        .help = "Öğretmen bilgilendirmesi için kaydedilir.",
        .icon = "phone",
        .check = phoneProblem,
    }));
    familyCode_ = new TextField({
        .label = "Kardeş / aile grup kodu",
        .value = student_.siblingGroup.value_or(""),
        .help = "Aynı aile kodundaki kardeşler tek PIN çağrısıyla birlikte çağrılır.",
        .icon = "family_restroom",
        .maximumLength = StudentTextRules::familyCode.maximumLength,
        .check = fitting(StudentTextRules::familyCode),
    });
    return card({evenRow({guardianName_, guardianPhone_}), evenRow({familyCode_, pinDisplay()})});
}

QWidget* StudentFormFields::pinDisplay() {
    pin_ = new TextField({
        .label = isEditing() ? "Yeni 4 haneli PIN" : "4 haneli öğrenci PIN’i",
        .help = isEditing() ? "Mevcut PIN korunur. Değiştirmek için yenile düğmesine basın."
                            : "PIN otomatik üretildi; kart olmadan da çağrı yapılabilir.",
        .icon = "pin",
        .maximumLength = 4,
        .check = [this](const QString& pin) -> OptionalText {
            // An empty field means "keep the present PIN", which makes sense only for a stored
            // pupil. A new one needs its four digits, so the form can't be saved before the first
            // draw has succeeded.
            if (isFourDigits(pin) || (isEditing() && pin.isEmpty()))
                return std::nullopt;
            return "PIN tam 4 rakam olmalıdır.";
        },
    });
    // The PIN isn't typed; `drawPin` is what fills the field, so that it comes from the search for
    // a free one.
    pin_->lineEdit()->setReadOnly(true);
    pin_->lineEdit()->setFont(theme::font(18, QFont::Bold));

    // Must exist before `drawPin` runs below, because the task marks this button as busy. It sits
    // in a layout inside the line edit, pushed to the right end.
    renewPin_ = iconButton("Yeni PIN üret", "refresh", [this] { drawPin(); });
    renewPin_->setFixedSize(theme::controlHeight - 6, theme::controlHeight - 6);
    pin_->lineEdit()->setLayout(row({stretch(), renewPin_, space(3)}, 0));
    if (!isEditing())
        drawPin();
    return pin_;
}

void StudentFormFields::drawPin() {
    // Worked out beforehand, so that the task carries a copy of the id and doesn't reach into the
    // form. A new pupil has no id to pass.
    const std::optional<Id> forStudentId = isEditing() ? std::optional(student_.id) : std::nullopt;
    Task(this).busy(renewPin_).run(
        [forStudentId] { return StudentPinRepository().generateFreePin(forStudentId); },
        [this](const QString& pin) {
            pin_->setValue(pin);
            // Setting the value by code doesn't trigger a check, so an earlier "four digits" error
            // would otherwise remain.
            pin_->validate();
        });
}

QWidget* StudentFormFields::specialStatusSection() {
    const Vocabulary& colors = StudentSpecialColors::all();
    color_ = new ChoiceField({
        .label = "Özel durum rengi",
        .choices = colors,
        .value = hasKey(colors, student_.specialStatusColor) ? student_.specialStatusColor
                                                             : StudentSpecialColors::none,
        .onChange =
            [this](const QString& key) {
                // The note's rule depends on the colour, so an error raised under the old colour
                // no longer applies. The new pair is checked at the next edit of the note or on
                // saving.
                describeColor(key);
                note_->setError({});
            },
    });
    // Relies on the combo box listing the choices in the order of the vocabulary, so that one
    // index serves both.
    for (int index = 0; index < std::ssize(colors); ++index)
        color_->comboBox()->setItemIcon(index, icon("circle", StudentStatusStyle::color(colors[index].key)));
    colorDescription_ = text({}, TextStyle::Strong);
    // Fills in the description for the initial colour; later choices come through `onChange`.
    describeColor(color_->value());

    note_ = new TextArea({
        .label = "Özel durum açıklaması",
        .value = student_.specialStatusNote.value_or(""),
        .hint = "Rengin anlamını ve dikkat edilmesi gereken durumu yazın.",
        .help = "Bir renk seçildiğinde açıklama yazılması zorunludur.",
        .maximumLength = StudentTextRules::note.maximumLength,
        .check = fitting(StudentTextRules::note,
                         [this](const QString& note) -> OptionalText {
                             // The colour is read at the time of the check, not when the field is
                             // built. "RED" with a blank note is refused, while "NONE" needs no
                             // note.
                             if (StudentSpecialColors::lacksNote(color_->value(), note))
                                 return StudentSpecialColors::missingNote;
                             return std::nullopt;
                         }),
        .onChange = [this](const QString&) { note_->validate(); },
    });
    return card({evenRow({column({color_, colorDescription_, stretch()}, theme::smallGap), note_})});
}

void StudentFormFields::loadClasses() {
    // Nothing can be picked until `showClasses` has filled the choices and opens the field again.
    class_->editor()->setEnabled(false);
    Task(this)
        .finally([this] { showClasses({}); })
        .run([] { return AdminRepository().getClasses(AdminRepository::Classes::OnlyActive); },
             [this](std::vector<SchoolClass> classes) { showClasses(std::move(classes)); });
}

void StudentFormFields::showClasses(std::vector<SchoolClass> classes) {
    Vocabulary choices;
    for (const SchoolClass& schoolClass : classes)
        choices.push_back({QString::number(schoolClass.id), schoolClass.name()});
    class_->setChoices(choices);
    // Removes the "still loading" message that an early attempt to save may have left.
    class_->setError({});
    class_->editor()->setEnabled(!classes.empty());
    class_->lineEdit()->setPlaceholderText(classes.empty() ? "Önce sınıf ekleyin"
                                                           : "Yazın veya aşağı okla seçin");

    // A new pupil gets no class in advance. The test for editing matters, as a record without id
    // and texts could match a class whose own texts are blank.
    const auto own = std::ranges::find_if(classes, std::bind_front(isClassOf, student_));
    if (isEditing() && own != classes.end())
        class_->setValue(QString::number(own->id));
    // Comes last, because `own` points into `classes` until here. Even an empty list ends the
    // loading state, as `classes_` then holds a value.
    classes_ = std::move(classes);
}

OptionalText StudentFormFields::classProblem(const QString& key) const {
    // Not loaded, loaded but empty, and not chosen are told apart in this order; the second test
    // dereferences what the first has made sure of.
    if (!classes_)
        return "Sınıflar yükleniyor; kısa süre sonra tekrar deneyin.";
    if (classes_->empty())
        return "Önce Yönetim Merkezi > Sınıflar bölümünden sınıf ekleyin.";
    return required("Öğrencinin sınıfını seçin.")(key);
}

void StudentFormFields::describeColor(const QString& key) {
    colorDescription_->colored(StudentStatusStyle::color(key))
        ->setText(StudentSpecialColors::description(key));
}

} // namespace merovia
