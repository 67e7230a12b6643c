#pragma once

#include <QImage>
#include <QWidget>

namespace merovia {

/// A camera picture in a 16:9 frame with rounded corners, or the reason why none can be shown.
class SnapshotPreview : public QWidget {
public:
    SnapshotPreview();

    /// A null picture shows that it could not be opened.
    void setPicture(const QImage& picture);

    QSize sizeHint() const override { return {640, 360}; }

protected:
    void paintEvent(QPaintEvent*) override;

    /// Keeps the frame at 16:9 of whatever width the card gives it.
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* unreadable_;
    QImage picture_;
};

} // namespace merovia
