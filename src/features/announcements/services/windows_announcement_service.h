#pragma once

#include "features/announcements/domain/announcement_settings.h"
#include "features/students/domain/student.h"
#include "os/speech.h"

#include <memory>
#include <optional>

namespace merovia {

/// Speaks the call sentences through this system's speech program, one after another in the order in which
/// they were asked for. Copies share one queue; a service made anew has its own. Each call waits for its turn
/// and its speech, so it belongs on a worker. A failure is logged, without the text, and answered as false:
/// it never reaches the caller.
class WindowsAnnouncementService {
public:
    using CommandBuilder = std::function<os::SpeechCommand(const os::Speech&)>;

    /// Speaks as this system does, or through the program that `buildCommand` names.
    explicit WindowsAnnouncementService(CommandBuilder buildCommand = os::speechCommand);

    /// The pupil's call sentence, with the stored settings.
    bool announceStudent(const Student& student) const;

    /// True only when the speech program ran to its end without error. With `settingsOverride` the stored
    /// settings are not read; without it they are read when the text's turn comes.
    bool announceText(const QString& text,
                      const std::optional<AnnouncementSettings>& settingsOverride = std::nullopt) const;

    /// The fixed test sentence, with these settings.
    bool announceTest(const AnnouncementSettings& settings) const;

    static constexpr const char* testSentence = "Merovia sesli anons testi başarılı.";

private:
    class Queue;

    bool speak(const QString& text, const std::optional<AnnouncementSettings>& settingsOverride) const;

    CommandBuilder buildCommand_;
    std::shared_ptr<Queue> queue_;
};

} // namespace merovia
