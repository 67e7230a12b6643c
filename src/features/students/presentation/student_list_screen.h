/*
 * Declares the page that lists the pupils and reloads itself after a change made from one of its
 * rows.
 */
#pragma once

#include "features/students/domain/student.h"
#include "ui/card_list.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// All pupils, and the way into their form.
class StudentListScreen : public ui::Page {
public:
    StudentListScreen();

private:
    void load();
    ui::CardRow rowOf(const Student& student);
    void openForm(const std::optional<Student>& student);
    void toggleActive(const Student& student);
    void askToDelete(const Student& student);
    void deletePermanently(Id studentId);

    // Has to stay declared before loadView_, whose constructor receives it: members are
    // initialized in this order.
    ui::CardList* list_;
    ui::LoadView* loadView_;
};

} // namespace merovia
