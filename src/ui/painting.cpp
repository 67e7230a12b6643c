/*
 * Paints with a QPainter the small pieces that widgets are put together from: glyph icons, rounded
 * boxes, single lines of text, switches, spinners and chips. The larger ones call the smaller, so
 * a chip is a box with an icon and a line on top. The box, icon and spinner save and restore the
 * painter, while paintLine leaves its font and pen set on it. Movement needs no stored frame: the
 * spinner reads its angle from the clock, and animate only asks for another paint.
 */
#include "ui/painting.h"

#include "core/runtime/timers.h"

#include <QDeadlineTimer>
#include <QWidget>

namespace merovia::ui {
namespace {

constexpr int chipHeight = 22;
constexpr int chipPadding = 9;
constexpr int chipIconWidth = 18;

QFont iconFont(int pixelSize) {
    QFont font("Material Icons");
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

} // namespace

void paintIcon(QPainter& painter, const QRect& area, const QString& name, const QColor& color) {
    // The edge becomes the font's pixel size, which Qt accepts only above zero, so a collapsed
    // area returns before the font is made.
    const int edge = std::min(area.width(), area.height());
    if (edge <= 0 || name.isEmpty())
        return;
    painter.save();
    painter.setFont(iconFont(edge));
    painter.setPen(color);
    // The font turns a name it knows into one square glyph, and any other into a row of blanks.
    if (painter.fontMetrics().horizontalAdvance(name) > edge * 3 / 2)
        qCritical("Bilinmeyen simge: %s", qPrintable(name));
    painter.drawText(area, Qt::AlignCenter | Qt::TextDontClip, name);
    painter.restore();
}

QIcon icon(const QString& name, const QColor& color) {
    QPixmap pixmap(2 * theme::iconSize, 2 * theme::iconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintIcon(painter, pixmap.rect(), name, color);
    // The painter has to let go of the pixmap before the icon copies it.
    painter.end();
    return pixmap;
}

void paintBox(QPainter& painter, const QRect& area, int radius, const QColor& fill, const QColor& border,
              int borderWidth) {
    // A pen straddles its path, so without the inset half of the border would fall outside the
    // area: a width of 2 moves each edge in by 1.
    const double inset = border.isValid() ? borderWidth / 2.0 : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    painter.setPen(border.isValid() ? QPen(border, borderWidth) : Qt::NoPen);
    painter.drawRoundedRect(QRectF(area).adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void paintLine(QPainter& painter, const QRect& area, const QString& text, const QFont& font,
               const QColor& color, Qt::Alignment alignment) {
    painter.setFont(font);
    painter.setPen(color);
    const QString oneLine = QString(text).replace('\n', ' ');
    // The measured width is rounded, so a text laid out at exactly its own width gets a pixel of grace.
    const QString shown = painter.fontMetrics().elidedText(oneLine, Qt::ElideRight, area.width() + 1);
    painter.drawText(
        area, static_cast<int>(alignment | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, shown);
}

void paintSwitch(QPainter& painter, const QRect& area, bool isOn, bool isEnabled) {
    const QColor track = !isEnabled ? theme::divider : isOn ? theme::primary : theme::disabled;
    // The square that holds the knob. QRect::right() is the last column inside, hence the + 1: in
    // an area 40 by 22 at x 0, switched on, it starts at 39 + 1 - 22 = 18 and the knob at 21;
    // switched off, the knob starts at 3.
    const QRect end(isOn ? area.right() + 1 - area.height() : area.x(), area.y(), area.height(),
                    area.height());
    paintBox(painter, area, area.height() / 2, track);
    paintBox(painter, centeredSquare(end, 16), 8, theme::surface);
}

void paintSpinner(QPainter& painter, const QRect& area, const QColor& color) {
    constexpr int fullTurn = 360 * 16;
    const int thickness = std::max(2, area.width() / 10);
    // A turn takes 900 ms and angles count in sixteenths of a degree: 225 ms into a turn gives 225
    // * 5760 / 900 = 1440, a quarter turn. Negated below, it runs clockwise.
    const int start = static_cast<int>(QDeadlineTimer::current().deadline() % 900) * fullTurn / 900;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(area.adjusted(thickness, thickness, -thickness, -thickness), -start, fullTurn * 3 / 4);
    painter.restore();
}

void animate(QWidget* widget) {
    // The timer is found again by its name, so that repeated paints restart one timer instead of
    // adding another each time.
    auto* timer = widget->findChild<QTimer*>("nextFrame", Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = oneShotTimer(widget, [widget] { widget->update(); });
        timer->setObjectName("nextFrame");
    }
    timer->start(30);
}

QRect centeredSquare(const QRect& area, int edge) {
    return {area.x() + (area.width() - edge) / 2, area.y() + (area.height() - edge) / 2, edge, edge};
}

QSize ChipContent::size() const {
    const int textWidth = QFontMetrics(theme::font(TextStyle::Label)).horizontalAdvance(text);
    return {textWidth + 2 * chipPadding + (icon.isEmpty() ? 0 : chipIconWidth), chipHeight};
}

void ChipContent::paint(QPainter& painter, const QRect& area) const {
    paintBox(painter, area, area.height() / 2, theme::tint(color, 0.13));
    QRect content = area.adjusted(chipPadding, 0, -chipPadding, 0);
    if (!icon.isEmpty()) {
        // The icon gets 14 of its 18 pixels; the other 4 are the gap before the text.
        paintIcon(painter, QRect(content.topLeft(), QSize(chipIconWidth - 4, content.height())), icon, color);
        content.setLeft(content.left() + chipIconWidth);
    }
    paintLine(painter, content, text, theme::font(TextStyle::Label), color);
}

QString plainToolTip(const QString& text) {
    // The paragraph tag makes Qt read the text as HTML, and escaping keeps its own characters
    // literal. Up to 59 characters stay on one line, longer texts wrap. An empty text stays empty,
    // because Qt shows no tooltip for it.
    const QString wrapping = text.size() < 60 ? "pre" : "pre-wrap";
    return text.isEmpty() ? text
                          : QString("<p style='white-space:%1'>%2</p>").arg(wrapping, text.toHtmlEscaped());
}

} // namespace merovia::ui
