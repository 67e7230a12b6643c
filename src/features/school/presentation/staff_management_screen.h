/*
 * Declares the page that lists staff of one type, set at construction, where every stored change
 * ends in a reload of the list.
 */
#pragma once

#include "features/school/domain/staff_member.h"
#include "ui/card_list.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// The school's teachers, or its other staff.
class StaffManagementScreen : public ui::Page {
public:
    StaffManagementScreen(QString staffType, const QString& title);

private:
    bool listsTeachers() const { return staffType_ == StaffTypes::teacher; }

    void load();
    ui::CardRow rowOf(const StaffMember& member);
    QStringList describe(const StaffMember& member) const;
    void add();
    void openForm(const StaffMember& member);
    void announceLoginCode(Id teacherId, bool isNew);
    void setActive(Id id, bool isActive);
    void confirmDeletion(const StaffMember& member);
    void deleteStaff(Id id);

    QString staffType_;
    // Must stay declared before loadView_: the constructor passes it on, and members are
    // initialized in the order of declaration.
    ui::CardList* list_;
    ui::LoadView* loadView_;
    ui::Button* addButton_;
};

} // namespace merovia
