#pragma once

#include "features/attendance/presentation/attendance_list.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// Marks who came to school on a day. Nothing is stored until it is saved.
class AttendanceScreen : public ui::Page {
public:
    AttendanceScreen();

private:
    void load();
    void chooseDay();
    void showCounts();
    void save();
    void reportSaved(const std::vector<Id>& leftOut);

    QDate day_;
    ui::Button* saveButton_;
    ui::Button* dayButton_;
    ui::Chip* counter_;
    AttendanceList* list_;
    ui::LoadView* loadView_;
};

} // namespace merovia
