#pragma once

#include "features/school/domain/school_class.h"
#include "features/school/domain/staff_member.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// Adds a class or edits one. It stays open, with what was typed, until the class is stored.
class ClassFormDialog : public ui::Dialog {
public:
    /// A class whose id is 0 is a new one.
    ClassFormDialog(QWidget* owner, const SchoolClass& schoolClass, Callback onSaved);

private:
    void loadTeachers();
    void offerTeachers(const std::vector<StaffMember>& activeTeachers);
    void chooseTeacher(const QString& key);
    void addTeacher();
    void save();
    void saveFailed(const Failure& failure);

    SchoolClass stored_;
    Callback onSaved_;
    std::optional<Id> teacherId_;
    ui::TextField* level_;
    ui::TextField* branch_;
    ui::TextField* room_;
    ui::ChoiceField* teacher_;
    ui::Spinner* teacherProgress_;
    ui::Toggle* active_;
    ui::Button* saveButton_;
};

} // namespace merovia
