#pragma once

#include "features/notifications/presentation/notification_settings_card.h"
#include "ui/card_list.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// The notification settings above the outbox, whose items can be queued again or cancelled.
class NotificationCenterScreen : public ui::Page {
public:
    NotificationCenterScreen();

private:
    void load();
    ui::CardRow rowOf(const NotificationItem& item);
    void changeItem(Callback change);

    NotificationSettingsCard* settings_;
    ui::Slot* summary_;
    ui::ChoiceField* filter_;
    ui::CardList* list_;
    ui::LoadView* loadView_;
};

} // namespace merovia
