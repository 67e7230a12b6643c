/*
 * Shows a pupil's photo in a circle and lets the user choose, replace or remove it. Each change
 * goes through `setPhoto`, which keeps the path, the pending photo, the buttons and the picture in
 * step. Storing and loading run as tasks, so their results arrive later and may find that the
 * choice has changed.
 */
#include "features/students/presentation/profile_photo_panel.h"

#include "ui/file_dialogs.h"
#include "ui/kit.h"

#include <QPainterPath>

namespace merovia {

using namespace ui;

/// A round picture, or a person icon in its place.
class ProfilePhotoPanel::Portrait : public QWidget {
public:
    static constexpr int edge = 64;

    Portrait() { setFixedSize(edge, edge); }

    void setImage(const QImage& image) {
        // Scaled to physical pixels to stay sharp on dense screens. At ratio 2 the target is 128 x
        // 128, and a 400 x 200 image becomes 256 x 128: the shorter side fits and the longer one
        // is cropped when painted.
        const QSize pixels = size() * devicePixelRatio();
        picture_ = image.isNull()
                       ? image
                       : image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintBox(painter, rect(), edge / 2, theme::tint(theme::primary, 0.16));
        if (picture_.isNull()) {
            paintIcon(painter, centeredSquare(rect(), 36), "person", theme::primary);
            return;
        }
        // The clip cuts the square picture to a circle. The source is the picture's central
        // square, so an oblong photo isn't distorted.
        QPainterPath circle;
        circle.addEllipse(rect());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(circle);
        painter.drawImage(rect(), picture_,
                          centeredSquare(picture_.rect(), std::min(picture_.width(), picture_.height())));
    }

private:
    QImage picture_;
};

// The layout is made first, so that the base class and the constructor body work on the same one.
ProfilePhotoPanel::ProfilePhotoPanel(const OptionalText& storedPath)
    : ProfilePhotoPanel(storedPath, row({})) {}

ProfilePhotoPanel::ProfilePhotoPanel(const OptionalText& storedPath, QBoxLayout* content)
    : Card(content, theme::gap),
      portrait_(new Portrait),
      chooseButton_(outlinedButton({}, "add_a_photo", [this] { choose(); })),
      removeButton_(iconButton("Fotoğrafı kaldır", "delete_outline", [this] { setPhoto(std::nullopt); })) {
    colored(theme::tint(theme::primary, 0.04), theme::divider);
    Label* purpose =
        text("Öğretmenin öğrenciyi tanıması için gösterilir. Fotoğraf küçültülüp sıkıştırılarak saklanır.",
             TextStyle::Caption);
    content->addLayout(row({
        portrait_,
        grow(column({stretch(), text("Öğrenci profil fotoğrafı", TextStyle::Strong), purpose, stretch()}, 2)),
        chooseButton_,
        removeButton_->colored(theme::danger),
    }));
    setPhoto(nullIfBlank(storedPath));
}

void ProfilePhotoPanel::choose() {
    const FileChoice choice = {.title = "Öğrenci fotoğrafı seçin",
                               .filter = "Resim dosyaları (*.jpg *.jpeg *.png)"};
    chooseFileToOpen(this, choice, [this](const QString& sourcePath) {
        // While the photo is stored the choose button is busy. `isBusy` reports that, and the form
        // refuses to save meanwhile.
        Task(this)
            .busy(chooseButton_)
            .onFailure([this](const Failure& failure) { showFailure(this, failure.message()); })
            .run([sourcePath] { return StudentProfilePhotoService::store(sourcePath); },
                 [this](const std::shared_ptr<PendingPhoto>& photo) { setPhoto(photo->path(), photo); });
    });
}

void ProfilePhotoPanel::setPhoto(const OptionalText& path, std::shared_ptr<PendingPhoto> newPhoto) {
    // Set before the load begins, because its result is compared with `path_`. Without a second
    // argument the panel also lets go of a photo chosen earlier.
    path_ = path;
    newPhoto_ = std::move(newPhoto);
    chooseButton_->setText(path ? "Değiştir" : "Fotoğraf seç");
    setShown(removeButton_, path.has_value());
    // The old picture goes at once, so it doesn't stand for the new path while that loads.
    portrait_->setImage({});
    if (!path)
        return;
    Task(this).run([path] { return StudentProfilePhotoService::load(*path); },
                   [this, path](const QImage& image) {
                       // If the user goes from photo A to B while A loads, A's late image is
                       // dropped here.
                       if (path == path_)
                           portrait_->setImage(image);
                   });
}

} // namespace merovia
