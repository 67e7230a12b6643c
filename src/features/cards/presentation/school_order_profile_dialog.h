#pragma once

#include "features/school/domain/school_order_profile.h"
#include "ui/dialog.h"
#include "ui/text_fields.h"

namespace merovia {

/// Edits the school's contact details that head every order text.
class SchoolOrderProfileDialog : public ui::Dialog {
public:
    SchoolOrderProfileDialog(QWidget* owner, const SchoolOrderProfile& profile,
                             const OptionalText& vendorNumber, Callback onSaved);

private:
    void save();

    Callback onSaved_;
    ui::TextField* schoolName_;
    ui::TextField* contactName_;
    ui::TextField* email_;
    ui::TextField* phone_;
    ui::Button* saveButton_;
};

} // namespace merovia
