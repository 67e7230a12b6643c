#pragma once

#include "ui/page.h"
#include "ui/text_fields.h"

namespace merovia {

/// Edits the school's name and the path of its logo.
class SchoolIdentityScreen : public ui::Page {
public:
    SchoolIdentityScreen();

private:
    void save();

    ui::TextField* name_;
    ui::TextField* logoPath_;
    ui::Button* saveButton_;
};

} // namespace merovia
