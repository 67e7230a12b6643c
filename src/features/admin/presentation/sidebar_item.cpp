/*
 * Draws one line of the sidebar: a box, an icon and a title of at most two lines. The constructor
 * breaks the title and fixes the size once, and painting later reuses those lines. The setters
 * change a flag and ask for a repaint, so they never move the layout.
 */
#include "features/admin/presentation/sidebar_item.h"

#include "ui/line_breaking.h"

namespace merovia {

using namespace ui;

namespace {

constexpr int lineHeight = 17;
constexpr int iconColumn = 30;
constexpr int padding = 12;
constexpr int sectionIndent = 16;

QColor veil(int alpha) {
    QColor color = theme::surface;
    color.setAlpha(alpha);
    return color;
}

} // namespace

SidebarItem::SidebarItem(Kind kind, const QString& title, QString icon, Callback onPress)
    : Pressable(std::move(onPress)), kind_(kind), icon_(std::move(icon)) {
    setText(title);
    // Font and width both depend on kind_, which the initialiser list has set by now.
    lines_ = breakIntoLines(title, labelFont(), labelArea().width(), 2);
    const int margin = kind_ == Kind::Section ? 15 : 21;
    setFixedSize(itemWidth, static_cast<int>(lines_.size()) * lineHeight + margin);
}

void SidebarItem::setCurrent(bool isCurrent) {
    isCurrent_ = isCurrent;
    update();
}

void SidebarItem::setExpanded(bool isExpanded) {
    isExpanded_ = isExpanded;
    update();
}

void SidebarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBox(painter, rect(), theme::controlRadius, fill(), state().focused ? theme::surface : QColor(), 2);

    const QColor color = isCurrent_ || isExpanded_ || state().hovered ? theme::surface : theme::outline;
    QRect line = labelArea();
    const int iconSize = kind_ == Kind::Section ? 18 : theme::iconSize;
    paintIcon(painter, QRect(line.x() - iconColumn, 0, iconSize, height()), icon_, color);
    if (kind_ == Kind::Group)
        paintIcon(painter, QRect(width() - iconColumn, 0, theme::iconSize, height()),
                  isExpanded_ ? "expand_less" : "expand_more", color);

    // Centres the block of lines: two lines in a height of 49 start at (49 - 34) / 2 = 7.
    line.moveTop((height() - static_cast<int>(lines_.size()) * lineHeight) / 2);
    for (const QString& text : lines_) {
        paintLine(painter, line, text, labelFont(), color);
        line.translate(0, lineHeight);
    }
}

QFont SidebarItem::labelFont() const {
    return kind_ == Kind::Section ? theme::font(13, QFont::Normal) : theme::font(14, QFont::Medium);
}

QRect SidebarItem::labelArea() const {
    // The icon is painted in the column left of this edge, so a Section's indent shifts icon and
    // text together.
    const int left = padding + iconColumn + (kind_ == Kind::Section ? sectionIndent : 0);
    return {left, 0, itemWidth - left - theme::smallGap, lineHeight};
}

QColor SidebarItem::fill() const {
    if (isCurrent_ && !isExpanded_)
        return theme::secondary;
    // The two tints add up: 16 when hovered, 22 when expanded, 38 for both.
    return veil((isExpanded_ ? 22 : 0) + (state().hovered ? 16 : 0));
}

} // namespace merovia
