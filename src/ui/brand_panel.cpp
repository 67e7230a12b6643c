#include "ui/brand_panel.h"

#include <QPainter>
#include <QPainterPath>

namespace merovia::ui {

BrandPanel::BrandPanel(const Item& content, int radius) : radius_(radius) {
    setLayout(column({content}));
}

void BrandPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(rect(), radius_, radius_);

    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, theme::navy);
    gradient.setColorAt(1, theme::primary);
    painter.fillPath(outline, gradient);

    // Rings that spread from the corners, like a call.
    QColor veil = theme::surface;
    veil.setAlpha(9);
    painter.setClipPath(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(veil);
    for (int ring = 1; ring <= 4; ++ring) {
        const int reach = ring * width() / 11;
        painter.drawEllipse(rect().bottomRight(), reach, reach);
        painter.drawEllipse(rect().topLeft(), reach / 2, reach / 2);
    }
}

} // namespace merovia::ui
