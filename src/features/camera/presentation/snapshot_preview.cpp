#include "features/camera/presentation/snapshot_preview.h"

#include "ui/labels.h"
#include "ui/layout.h"

#include <QPainterPath>

namespace merovia {

using namespace ui;

SnapshotPreview::SnapshotPreview()
    : unreadable_(box(column({
          stretch(),
          aligned(new IconView("broken_image", theme::disabled, 48), Qt::AlignHCenter),
          text("Fotoğraf önizlemesi açılamadı.", TextStyle::Strong)->colored(Qt::white)->centered(),
          stretch(),
      }))) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMaximumWidth(640);
    setFixedHeight(360);
    setAccessibleName("Test fotoğrafı");
    setLayout(column({unreadable_}));
}

void SnapshotPreview::setPicture(const QImage& picture) {
    picture_ = picture;
    setShown(unreadable_, picture.isNull());
    update();
}

void SnapshotPreview::resizeEvent(QResizeEvent*) {
    setFixedHeight(width() * 9 / 16);
}

void SnapshotPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(rect(), theme::cardRadius, theme::cardRadius);
    painter.fillPath(rounded, theme::navy);
    if (picture_.isNull())
        return;
    painter.setClipPath(rounded);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect target(QPoint(), picture_.size().scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    painter.drawImage(target, picture_);
}

} // namespace merovia
