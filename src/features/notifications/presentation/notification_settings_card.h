#pragma once

#include "features/notifications/domain/notification.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// The recipient and the switch of each channel, with the buttons that save them and try them out.
class NotificationSettingsCard : public QWidget {
public:
    explicit NotificationSettingsCard(Callback onTestQueued);

    void setSettings(const NotificationSettings& settings);

private:
    void save();
    void queueTest(const QString& channel, ui::Button* button);

    Callback onTestQueued_;
    ui::Toggle* emailEnabled_;
    ui::TextField* emailRecipient_;
    ui::Toggle* whatsAppEnabled_;
    ui::TextField* whatsAppRecipient_;
    ui::Button* saveButton_;
    ui::Button* emailTestButton_;
    ui::Button* whatsAppTestButton_;
};

} // namespace merovia
