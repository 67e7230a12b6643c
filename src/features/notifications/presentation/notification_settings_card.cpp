/*
 * Lets the user edit the switch and recipient of each channel, save them, and queue a test item
 * per channel. The owner fills the fields through setSettings, and save and queueTest hand their
 * work to a Task that calls NotificationRepository. A queued test is reported through the callback
 * given to the constructor, so the owner can show the new item.
 */
#include "features/notifications/presentation/notification_settings_card.h"

#include "features/notifications/data/notification_repository.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

NotificationSettingsCard::NotificationSettingsCard(Callback onTestQueued)
    : onTestQueued_(std::move(onTestQueued)),
      emailEnabled_(new Toggle({.label = "E-posta bildirimi"})),
      emailRecipient_(new TextField({.label = "Alıcı e-posta adresi", .icon = "mail"})),
      whatsAppEnabled_(new Toggle({.label = "WhatsApp bildirimi"})),
      whatsAppRecipient_(
          new TextField({.label = "WhatsApp alıcı numarası", .hint = "905xxxxxxxxx", .icon = "chat"})),
      saveButton_(filledButton("Ayarları Kaydet", "save", [this] { save(); })),
      emailTestButton_(outlinedButton("E-posta Test Kuyruğu", "mail",
                                      [this] { queueTest(NotificationChannels::email, emailTestButton_); })),
      whatsAppTestButton_(outlinedButton("WhatsApp Test Kuyruğu", "chat", [this] {
          queueTest(NotificationChannels::whatsApp, whatsAppTestButton_);
      })) {
    setLayout(column({card({
        evenRow({column({emailEnabled_, emailRecipient_}, theme::smallGap),
                 column({whatsAppEnabled_, whatsAppRecipient_}, theme::smallGap)},
                2 * theme::gap),
        wrap({saveButton_, emailTestButton_, whatsAppTestButton_}),
    })}));
}

void NotificationSettingsCard::setSettings(const NotificationSettings& settings) {
    emailEnabled_->setChecked(settings.emailEnabled);
    emailRecipient_->setValue(settings.emailRecipient);
    whatsAppEnabled_->setChecked(settings.whatsAppEnabled);
    whatsAppRecipient_->setValue(settings.whatsAppRecipient);
}

void NotificationSettingsCard::save() {
    // The fields are read once, before the task starts. The work gets this copy, so it touches no
    // widget, and typing in the meantime does not alter what is saved.
    const NotificationSettings settings = {
        .emailEnabled = emailEnabled_->isChecked(),
        .emailRecipient = emailRecipient_->value(),
        .whatsAppEnabled = whatsAppEnabled_->isChecked(),
        .whatsAppRecipient = whatsAppRecipient_->value(),
    };
    Task(this)
        .busy(saveButton_, "Kaydediliyor...")
        .onFailure([this](const Failure& failure) {
            // The WhatsApp number is the one value that saveSettings puts through a normalizer, so
            // a format error is also marked at that field. The general failure message appears in
            // either case.
            if (failure.is<FormatError>())
                whatsAppRecipient_->setError(failure.message());
            showFailure(this, "Ayarlar kaydedilemedi:\n" + failure.message());
        })
        .run([settings] { NotificationRepository().saveSettings(settings); },
             [this] { showSuccess(this, "Bildirim ayarları kaydedildi."); });
}

void NotificationSettingsCard::queueTest(const QString& channel, Button* button) {
    // The test goes to the recipient in the stored settings, not to the text in the field, so a
    // newly typed recipient has to be saved first. The callback is passed as the follow-up of the
    // queued item.
    Task(this)
        .busy(button)
        .failurePrefix("Test kaydı oluşturulamadı:\n")
        .run([channel] { NotificationRepository().createTestItem(channel); }, onTestQueued_);
}

} // namespace merovia
