#pragma once

#include "features/announcements/services/windows_announcement_service.h"
#include "ui/cards.h"
#include "ui/choice_fields.h"
#include "ui/page.h"

namespace merovia {

/// Switches the call announcements on or off, tunes how they sound, and plays a test sentence with what the
/// screen shows before anything is saved.
class AnnouncementSettingsScreen : public ui::Page {
public:
    AnnouncementSettingsScreen();

private:
    void fill(const AnnouncementSettings& settings);

    /// What the controls show.
    AnnouncementSettings workingCopy() const;

    void test();
    void save();
    void showMessage(const QString& text, ui::Banner::Tone tone);

    ui::Toggle* enabled_;
    ui::SliderField* volume_;
    ui::SliderField* rate_;
    ui::ChoiceField* repeatCount_;
    ui::Banner* message_;
    ui::Button* testButton_;
    ui::Button* saveButton_;
    WindowsAnnouncementService announcer_; ///< this screen's own queue, so tests wait only for each other
};

} // namespace merovia
