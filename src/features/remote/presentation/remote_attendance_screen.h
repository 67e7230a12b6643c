#pragma once

#include "features/attendance/presentation/attendance_list.h"
#include "features/remote/services/remote_admin_client.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// One day's register of the call computer, marked here and saved in one request.
class RemoteAttendanceScreen : public ui::Page {
public:
    explicit RemoteAttendanceScreen(const ServerLink& link);

private:
    void load(QDate day);
    void setLoaded(bool isLoaded);
    void pickDay();
    void save();

    RemoteAdminClient client_;
    QDate day_;
    AttendanceList* list_;
    ui::LoadView* loadView_;
    ui::Button* dayButton_;
    ui::Button* allPresentButton_;
    ui::Button* saveButton_;
};

} // namespace merovia
