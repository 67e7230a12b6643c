#pragma once

#include "features/camera/domain/camera_settings.h"
#include "features/camera/domain/camera_snapshot.h"
#include "ui/cards.h"
#include "ui/choice_fields.h"
#include "ui/page.h"
#include "ui/text_fields.h"

namespace merovia {

class SnapshotPreview;

/// Where the address and credentials of the desk's IP camera are entered, saved and tried out with a test
/// picture, which the screen then shows.
class CameraSettingsScreen : public ui::Page {
public:
    CameraSettingsScreen();

private:
    struct TestPicture {
        CameraSnapshotResult result;
        QImage image; ///< null when the stored file cannot be shown
    };

    void fill(const CameraSettings& settings);

    /// None while a field is invalid; the fields then say why.
    std::optional<CameraSettings> readSettings();

    void save(ui::Button* pressed, bool thenClose);
    void test();
    void showPicture(const std::optional<TestPicture>& picture);
    void setStatus(const QString& message);

    ui::TextField* host_;
    ui::TextField* port_;
    ui::TextField* channel_;
    ui::TextField* username_;
    ui::TextField* password_;
    ui::Toggle* enabled_;
    ui::Button* saveAndCloseButton_;
    ui::Button* testButton_;
    ui::Button* saveButton_;
    ui::Banner* status_;
    QWidget* pictureCard_;
    SnapshotPreview* preview_;
    ui::SelectableText* picturePath_;
    bool isShowingPicture_ = false;
};

} // namespace merovia
