/*
 * Paints a section's tile by hand: a box, a badge with the icon on the left, and beside it the
 * title over at most two lines of subtitle. Colours and border come from the button's state at the
 * time of painting.
 */
#include "features/admin/presentation/quick_action_tile.h"

#include "ui/line_breaking.h"

namespace merovia {

using namespace ui;

namespace {

constexpr int badgeSize = 52;
constexpr int titleHeight = 26;
constexpr int lineHeight = 18;

} // namespace

QuickActionTile::QuickActionTile(AdminCard card, const QColor& color, Callback onPress)
    : Pressable(std::move(onPress)), card_(std::move(card)), color_(color) {
    // Painting reads from `card_`, while the description set below is there for assistive tools.
    setText(card_.title);
    setAccessibleDescription(card_.subtitle);
    // The grid's column alone decides the width, however long the text is. The height is fixed by
    // the dashboard.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void QuickActionTile::paintEvent(QPaintEvent*) {
    const ButtonFace::State now = state();
    // Keyboard focus looks like hovering, with a thicker border to tell them apart.
    const bool isActive = now.hovered || now.focused;
    QPainter painter(this);
    paintBox(painter, rect(), theme::cardRadius, now.pressed ? theme::tint(color_) : theme::surface,
             isActive ? color_ : theme::divider, now.focused ? 2 : 1);

    const QRect badge(theme::cardPadding, (height() - badgeSize) / 2, badgeSize, badgeSize);
    paintBox(painter, badge, theme::cardRadius, isActive ? color_ : theme::tint(color_));
    paintIcon(painter, centeredSquare(badge, 28), card_.icon, isActive ? theme::surface : color_);

    const int left = badge.right() + theme::cardPadding;
    const int textWidth = width() - left - theme::gap;
    const QFont subtitleFont = theme::font(13, QFont::Normal);
    const QStringList lines = breakIntoLines(card_.subtitle, subtitleFont, textWidth, 2);
    // Centres title and subtitle as one block: at height 140 with two lines, (140 - 26 - 36) / 2
    // puts the top at 39.
    int top = (height() - titleHeight - static_cast<int>(lines.size()) * lineHeight) / 2;
    paintLine(painter, {left, top, textWidth, titleHeight}, card_.title, theme::font(TextStyle::Title),
              theme::ink);
    top += titleHeight;
    for (const QString& line : lines) {
        paintLine(painter, {left, top, textWidth, lineHeight}, line, subtitleFont, theme::muted);
        top += lineHeight;
    }
}

} // namespace merovia
