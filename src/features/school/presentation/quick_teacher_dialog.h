#pragma once

#include "data/database/sql_value.h"
#include "ui/dialog.h"
#include "ui/text_fields.h"

namespace merovia {

/// Adds a teacher with the least that is needed, without leaving the class form.
class QuickTeacherDialog : public ui::Dialog {
public:
    QuickTeacherDialog(QWidget* owner, QString assignedUnit, std::function<void(Id teacherId)> onAdded);

private:
    void add();

    QString assignedUnit_;
    std::function<void(Id)> onAdded_;
    ui::TextField* firstName_;
    ui::TextField* lastName_;
    ui::TextField* title_;
    ui::TextField* pin_;
    ui::Button* addButton_;
};

} // namespace merovia
