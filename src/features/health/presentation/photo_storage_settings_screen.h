#pragma once

#include "core/photos/photo_storage_settings.h"
#include "ui/cards.h"
#include "ui/choice_fields.h"
#include "ui/page.h"
#include "ui/text_fields.h"

namespace merovia {

/// Edits the limits of the call photos and applies them on request.
class PhotoStorageSettingsScreen : public ui::Page {
public:
    PhotoStorageSettingsScreen();

private:
    void fill(const PhotoStorageSettings& settings);

    /// None while a field is invalid.
    std::optional<PhotoStorageSettings> readSettings();

    void save();
    void cleanNow();
    FailureHandler reportAfter(const QString& prefix);

    ui::TextField* maxCount_;
    ui::TextField* maxStorage_;
    ui::TextField* maxDimension_;
    ui::TextField* jpegQuality_;
    ui::Toggle* deleteOnDeactivate_;
    ui::Button* saveButton_;
    ui::Button* cleanButton_;
    ui::Banner* status_;
    qint64 retentionDays_ = 0;
};

} // namespace merovia
