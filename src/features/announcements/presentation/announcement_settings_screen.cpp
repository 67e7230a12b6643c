/*
 * Edits the announcement settings in controls that are the only place for unsaved values. Loading
 * fills them through fill, and workingCopy reads them back for both the test and the save. Testing
 * speaks the copy and stores nothing, while saving hands it to the repository. Both report their
 * result in the same banner.
 */
#include "features/announcements/presentation/announcement_settings_screen.h"

#include "features/announcements/data/announcement_settings_repository.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

// The keys are the repeat counts as text, which fill and workingCopy convert both ways. They must
// cover the allowed range of 1 to 3, or a stored count would have no choice to select.
const Vocabulary repeatChoices = {{"1", "1 kez"}, {"2", "2 kez"}, {"3", "3 kez"}};

} // namespace

AnnouncementSettingsScreen::AnnouncementSettingsScreen()
    : Page("Sesli Anons Ayarları"),
      enabled_(new Toggle({.label = "Öğrenci çağrılınca sesli anons yap",
                           .help = "İnternet kullanmaz. PIN, kart UID, telefon ve özel durum okunmaz."})),
      volume_(new SliderField({.label = [](int value) { return "Ses düzeyi: " + QString::number(value); },
                               .minimum = AnnouncementSettings::minimumVolume,
                               .maximum = AnnouncementSettings::maximumVolume,
                               .step = 5})),
      rate_(new SliderField({.label = [](int value) { return "Konuşma hızı: " + QString::number(value); },
                             .minimum = AnnouncementSettings::minimumRate,
                             .maximum = AnnouncementSettings::maximumRate,
                             .step = 1,
                             .help = "0 normal hızdır."})),
      repeatCount_(new ChoiceField({.label = "Anons tekrar sayısı", .choices = repeatChoices, .value = "1"})),
      message_(new Banner),
      testButton_(outlinedButton("Sesi Dene", "volume_up", [this] { test(); })),
      saveButton_(filledButton("Kaydet", "save", [this] { save(); })) {
    // The whole form sits inside the load view, as the controls hold no stored values until the
    // settings have arrived.
    auto* form = new LoadView(column({
        section(
            {"campaign", "Çağrı anonsu", "Öğrenci çağrıldığında çağrı bilgisayarının hoparlöründen okunur."},
            {divider(), enabled_}),
        section(
            {"tune", "Ses ayarları", "Değişiklikler Kaydet’e basılana kadar yalnızca bu ekranda denenir."},
            {evenRow({volume_, rate_, repeatCount_})}),
        section({"record_voice_over", "Örnek anons", {}, theme::teal},
                {text("“Ana sınıfı A şubesi öğrencisi Ad Soyad, çıkış birimine bekleniyorsunuz.”",
                      TextStyle::Strong)}),
        row({stretch(), testButton_, saveButton_}),
        message_,
    }));
    setScrollingBody({form});
    // The loaded numbers are already within the bounds that the sliders and choices were built
    // with, so fill passes them on unchecked.
    form->load([] { return AnnouncementSettingsRepository().load(); },
               [this](const AnnouncementSettings& settings) { fill(settings); });
}

void AnnouncementSettingsScreen::fill(const AnnouncementSettings& settings) {
    enabled_->setChecked(settings.enabled);
    volume_->setNumber(settings.volume);
    rate_->setNumber(settings.rate);
    repeatCount_->setValue(QString::number(settings.repeatCount));
}

AnnouncementSettings AnnouncementSettingsScreen::workingCopy() const {
    // Reads the widgets, so it is called before a task starts and its result is captured by value.
    return {.enabled = enabled_->isChecked(),
            .volume = volume_->number(),
            .rate = rate_->number(),
            .repeatCount = repeatCount_->value().toInt()};
}

void AnnouncementSettingsScreen::test() {
    // Heard even while announcements are switched off, with the values that are not saved yet.
    AnnouncementSettings settings = workingCopy();
    settings.enabled = true;
    // Clears the result of an earlier attempt, so it cannot be taken for the answer to this one.
    message_->clear();
    // The task holds its own copy of the announcer, which still shares this screen's queue, and a
    // fixed copy of the settings. Moving a slider meanwhile does not change the running test.
    Task(this)
        .busy(testButton_, "Deneniyor...")
        .run([announcer = announcer_, settings] { return announcer.announceTest(settings); },
             [this](bool spoken) {
                 // Since the test switches announcements on, false here means that the speech
                 // failed and not that it was disabled. The cause goes to the runtime log and is
                 // not passed to this screen.
                 if (spoken)
                     showMessage("Test anonsu hoparlöre gönderildi.", Banner::Tone::Success);
                 else
                     showMessage("Windows ses motoru çalışmadı. Ses çıkışını ve Türkçe sesi denetleyin.",
                                 Banner::Tone::Danger);
             });
}

void AnnouncementSettingsScreen::save() {
    message_->clear();
    // The working copy is taken at the press of the button, so later changes on the screen are not
    // part of this save. A failure leaves the controls as they are, and the user can try again.
    Task(this)
        .busy(saveButton_, "Kaydediliyor...")
        .onFailure([this](const Failure& failure) {
            showMessage("Ayar kaydedilemedi: " + failure.message(), Banner::Tone::Danger);
        })
        .run([settings = workingCopy()] { AnnouncementSettingsRepository().save(settings); },
             [this] { showMessage("Sesli anons ayarları kaydedildi.", Banner::Tone::Success); });
}

void AnnouncementSettingsScreen::showMessage(const QString& text, Banner::Tone tone) {
    message_->setMessage(text, tone);
    // The banner is the last item of a scrolling form and may be out of sight when a button is
    // pressed.
    bringIntoView(message_);
}

} // namespace merovia
