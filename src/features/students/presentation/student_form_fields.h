#pragma once

#include "features/school/domain/school_class.h"
#include "features/students/services/student_save_service.h"
#include "ui/lookup_field.h"
#include "ui/text_fields.h"

namespace merovia {

class ProfilePhotoPanel;

/// The cards of the pupil form, with the rules of their fields.
class StudentFormFields : public QWidget {
public:
    /// A record without an id begins a new pupil.
    explicit StudentFormFields(Student student);

    /// Shows what is wrong. False too while a photo is still being stored or a PIN drawn.
    bool validate();

    /// Of fields that have passed `validate`.
    StudentDraft draft() const;

private:
    bool isEditing() const { return student_.id != 0; }

    QWidget* pupilSection();
    QWidget* familySection();
    QWidget* pinDisplay();

    /// Puts a PIN that no other pupil holds in the PIN field.
    void drawPin();
    QWidget* specialStatusSection();

    void loadClasses();
    void showClasses(std::vector<SchoolClass> classes);
    OptionalText classProblem(const QString& key) const;
    void describeColor(const QString& key);

    Student student_;
    std::optional<std::vector<SchoolClass>> classes_; ///< none while they load

    ui::TextField* schoolNo_;
    ui::TextField* firstName_;
    ui::TextField* lastName_;
    ProfilePhotoPanel* photo_;
    ui::LookupField* class_;
    ui::TextField* guardianName_;
    ui::TextField* guardianPhone_;
    ui::TextField* familyCode_;
    ui::TextField* pin_;
    ui::Button* renewPin_;
    ui::ChoiceField* color_;
    ui::Label* colorDescription_;
    ui::TextArea* note_;
};

} // namespace merovia
