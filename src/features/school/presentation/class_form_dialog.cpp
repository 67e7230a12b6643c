#include "features/school/presentation/class_form_dialog.h"

#include "features/school/data/admin_repository.h"
#include "features/school/presentation/field_checks.h"
#include "features/school/presentation/quick_teacher_dialog.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

QString keyOf(std::optional<Id> teacherId) {
    return teacherId ? QString::number(*teacherId) : QString("");
}

Term noTeacher() {
    return {keyOf(std::nullopt), "Öğretmen atanmadı"};
}

} // namespace

ClassFormDialog::ClassFormDialog(QWidget* owner, const SchoolClass& schoolClass, Callback onSaved)
    : Dialog(owner, schoolClass.id ? "Sınıfı Düzenle" : "Sınıf Ekle", 540),
      stored_(schoolClass),
      onSaved_(std::move(onSaved)),
      teacherId_(stored_.primaryTeacherId),
      level_(new TextField({.label = "Sınıf seviyesi",
                            .value = stored_.level,
                            .hint = "Örnek: 1 veya Ana Sınıfı",
                            .maximumLength = ClassTextRules::level.maximumLength,
                            .check = fitting(ClassTextRules::level, requiredField())})),
      branch_(new TextField({.label = "Şube",
                             .value = stored_.branch,
                             .hint = "Örnek: A",
                             .maximumLength = ClassTextRules::branch.maximumLength,
                             .check = fitting(ClassTextRules::branch, requiredField())})),
      room_(new TextField({.label = "Derslik / oda", .value = stored_.roomName, .icon = "meeting_room"})),
      teacher_(new ChoiceField({.label = "Sınıf öğretmeni",
                                .choices = {noTeacher()},
                                .value = keyOf(teacherId_),
                                .onChange = [this](const QString& key) { chooseTeacher(key); }})),
      teacherProgress_(new Spinner(theme::iconSize)),
      active_(new Toggle({.label = "Aktif", .value = stored_.isActive})) {
    teacher_->editor()->setLayout(row({stretch(), teacherProgress_, space(theme::controlHeight)}, 0));
    Button* newTeacher = textButton("Bu ekrandan yeni öğretmen ekle", "person_add", [this] { addTeacher(); });
    setContent({evenRow({level_, branch_}), room_, teacher_, aligned(newTeacher, Qt::AlignLeft), active_});
    addCancelButton();
    saveButton_ = addDefaultButton("Kaydet", "save", [this] { save(); });
    loadTeachers();
}

void ClassFormDialog::loadTeachers() {
    teacherProgress_->show();
    Task(this)
        .finally([this] { teacherProgress_->hide(); })
        .run([] { return AdminRepository().getActiveTeachers(); },
             [this](const std::vector<StaffMember>& teachers) { offerTeachers(teachers); });
}

void ClassFormDialog::offerTeachers(const std::vector<StaffMember>& activeTeachers) {
    Vocabulary choices = {noTeacher()};
    for (const StaffMember& teacher : activeTeachers)
        choices.push_back({keyOf(teacher.id), joinNonBlank({teacher.fullName(), teacher.title}, " • ")});

    // A class keeps a teacher who has been made inactive until someone chooses otherwise.
    if (const QString storedKey = keyOf(stored_.primaryTeacherId); !hasKey(choices, storedKey))
        choices.push_back({storedKey, joinNonBlank({stored_.teacherName, "Pasif"}, " • ")});
    teacher_->setChoices(choices);
    teacher_->setValue(keyOf(teacherId_));
}

void ClassFormDialog::chooseTeacher(const QString& key) {
    teacherId_ = key.isEmpty() ? std::nullopt : std::optional<Id>(key.toLongLong());
}

void ClassFormDialog::addTeacher() {
    const auto choose = [this](Id teacherId) {
        teacherId_ = teacherId;
        loadTeachers();
    };
    (new QuickTeacherDialog(this, level_->trimmed() + " / " + branch_->trimmed(), choose))->open();
}

void ClassFormDialog::save() {
    if (!validateFields(this))
        return;
    const ClassDraft draft = {
        .id = stored_.id,
        .level = level_->value(),
        .branch = branch_->value(),
        .roomName = room_->value(),
        .primaryTeacherId = teacherId_,
        .isActive = active_->isChecked(),
    };
    Task(this)
        .busy(saveButton_)
        .onFailure([this](const Failure& failure) { saveFailed(failure); })
        .run([draft] { AdminRepository().saveClass(draft); },
             [this] {
                 finish();
                 onSaved_();
             });
}

void ClassFormDialog::saveFailed(const Failure& failure) {
    if (failure.is<DuplicateError>())
        branch_->setError(failure.message());
    showFailure(this, "Sınıf kaydedilemedi: " + failure.message());
}

} // namespace merovia
