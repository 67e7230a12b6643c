#pragma once

#include "data/database/sql_value.h"
#include "ui/dialog.h"
#include "ui/text_fields.h"

namespace merovia {

/// Registers a person who may take the pupil home. It stays open when that is refused.
class GuardianFormDialog : public ui::Dialog {
public:
    GuardianFormDialog(QWidget* owner, Id studentId, Callback onSaved);

private:
    void save();
    void showRefusal(const Failure& failure);

    Id studentId_;
    Callback onSaved_;
    ui::TextField* fullName_;
    ui::TextField* phone_;
    ui::TextField* relationship_;
    ui::Button* saveButton_;
};

} // namespace merovia
