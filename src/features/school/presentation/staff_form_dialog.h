#pragma once

#include "features/school/domain/staff_member.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// Adds a member of staff or edits one. It stays open, with what was typed, until the record is stored.
class StaffFormDialog : public ui::Dialog {
public:
    /// A member whose id is 0 is a new one, and the login code of a new teacher is the one to suggest.
    StaffFormDialog(QWidget* owner, const QString& staffType, const StaffMember& member,
                    std::function<void(Id id)> onSaved);

    static QString addLabel(const QString& staffType);
    static void showSaveFailure(QWidget* owner, const Failure& failure);

private:
    void save();

    QString staffType_;
    StaffMember stored_;
    std::function<void(Id)> onSaved_;
    ui::TextField* firstName_;
    ui::TextField* lastName_;
    ui::TextField* title_;
    ui::TextField* unit_;
    ui::TextField* phone_;
    ui::TextField* email_;
    ui::TextField* card_;
    ui::TextField* teacherPin_; ///< null for other staff
    ui::Toggle* active_;
    ui::Button* saveButton_;
};

} // namespace merovia
