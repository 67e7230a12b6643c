#pragma once

#include "features/school/domain/school_class.h"
#include "ui/card_list.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// The school's classes, each with its room, its teacher and the number of its pupils.
class ClassManagementScreen : public ui::Page {
public:
    ClassManagementScreen();

private:
    void load();
    ui::CardRow rowOf(const SchoolClass& schoolClass);
    void openForm(const SchoolClass& schoolClass);
    void setActive(Id id, bool isActive);

    ui::CardList* list_;
    ui::LoadView* loadView_;
};

} // namespace merovia
