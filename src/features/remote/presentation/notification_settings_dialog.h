#pragma once

#include "features/remote/domain/call_notification_settings.h"
#include "ui/cards.h"
#include "ui/choice_fields.h"

namespace merovia {

/// Lets the user of a client choose whether and when calls are announced.
class NotificationSettingsDialog : public ui::Dialog {
public:
    NotificationSettingsDialog(QWidget* owner, const CallNotificationSettings& settings,
                               std::function<void(const CallNotificationSettings&)> onSave);

private:
    QWidget* timeRow(const QString& label, const QString& icon, int& minuteOfDay);
    ui::Toggle* switchFor(const QString& label, bool& value);
    void showDraft();

    CallNotificationSettings draft_;
    ui::Toggle* enabled_;
    QWidget* details_;
    ui::Banner* problem_;
    ui::Button* saveButton_;
};

} // namespace merovia
