#pragma once

#include "features/alerts/domain/admin_alert.h"
#include "ui/card_list.h"
#include "ui/choice_fields.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// Lists the alerts and lets each be resolved or opened again.
class AdminAlertScreen : public ui::Page {
public:
    AdminAlertScreen();

private:
    void load();
    void createTestAlert();
    void setResolved(Id alertId, bool isResolved);
    ui::CardRow rowOf(const AdminAlert& alert);

    ui::Button* testButton_;
    ui::Toggle* showResolved_;
    ui::CardList* list_;
    ui::LoadView* content_;
};

} // namespace merovia
