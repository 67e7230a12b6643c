#include "ui/card_row.h"

#include <QPainterPath>

namespace merovia::ui {
namespace {

constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 11;
constexpr int badgeSize = 40;
constexpr int titleHeight = 22;
constexpr int lineHeight = 19;
constexpr int buttonHeight = 32;
constexpr int trailingWidth = 150;
constexpr int narrowestTexts = 260;
constexpr int wrapping = Qt::TextWordWrap | Qt::AlignTop;

QFont titleFont() {
    return theme::font(15, QFont::DemiBold);
}

QFont lineFont() {
    return theme::font(13, QFont::Normal);
}

int bodyHeight(const QString& body, int width) {
    if (body.isEmpty())
        return 0;
    return QFontMetrics(theme::font(TextStyle::Body)).boundingRect(0, 0, width, 0, wrapping, body).height() +
           4;
}

} // namespace

RowAction CardRow::button(int index) const {
    if (index < std::ssize(actions))
        return actions[index];
    return {.label = menuTooltip, .icon = "more_vert", .kind = ButtonKind::Icon, .color = theme::muted};
}

QString CardRow::plainText() const {
    QStringList texts = {title};
    for (const ChipContent& chip : chips)
        texts << chip.text;
    texts << lines << body << trailing;
    texts.removeAll("");
    return texts.join('\n');
}

CardRowLayout::CardRowLayout(const CardRow& row, int width, int place)
    : row_(row), initials_(row.isNumbered ? QString::number(place) : row.initials) {
    const bool hasBadge = !row.icon.isEmpty() || !initials_.isEmpty() || !row.picture.isNull();
    const int left = horizontalPadding + (row.stripeWidth > 0 ? 4 : 0);
    const int textsLeft = left + (hasBadge ? badgeSize + theme::gap : 0);
    int right = width - horizontalPadding;

    int buttonsWidth = 0;
    for (int index = 0; index < row.buttonCount(); ++index) {
        buttons_.emplace_back(buttonsWidth, 0, row.button(index).face().width(buttonHeight), buttonHeight);
        buttonsWidth += buttons_.back().width() + theme::smallGap;
    }
    buttonsWidth = std::max(buttonsWidth, row.iconButtonPlaces * (buttonHeight + theme::smallGap));
    const int figureWidth = row.trailing.isEmpty() ? 0 : trailingWidth;
    const bool buttonsGoBelow =
        buttons_.size() > 1 && right - buttonsWidth - figureWidth - textsLeft < narrowestTexts;
    if (!buttonsGoBelow)
        right -= buttonsWidth;

    const int textsWidth =
        std::max(40, right - figureWidth - textsLeft - (buttons_.empty() ? 0 : theme::smallGap));
    const int textsHeight =
        titleHeight + lineHeight * static_cast<int>(row.lines.size()) + bodyHeight(row.body, textsWidth);
    const int mainHeight = std::max(textsHeight, hasBadge ? badgeSize : buttonHeight);
    const auto middle = [mainHeight](int height) { return verticalPadding + (mainHeight - height) / 2; };

    texts_ = {textsLeft, middle(textsHeight), textsWidth, textsHeight};
    trailing_ = {right - figureWidth - theme::smallGap, verticalPadding, figureWidth, mainHeight};
    if (hasBadge)
        badge_ = {left, middle(badgeSize), badgeSize, badgeSize};

    int bottom = verticalPadding + mainHeight;
    QPoint next(textsLeft, bottom + theme::smallGap);
    for (QRect& button : buttons_) {
        if (!buttonsGoBelow) {
            button.translate(right + theme::smallGap, middle(buttonHeight));
            continue;
        }
        if (next.x() > textsLeft && next.x() + button.width() > right)
            next = {textsLeft, bottom + theme::smallGap};
        button.moveTopLeft(next);
        next.rx() += button.width() + theme::smallGap;
        bottom = next.y() + buttonHeight;
    }
    card_ = {0, 0, width, bottom + verticalPadding};
}

void CardRowLayout::paint(QPainter& painter, const Highlight& highlight) const {
    const bool isMarked = row_.isSelected || (highlight.isFocused && highlight.focusedButton < 0);
    const bool invites = highlight.isHovered && row_.onActivate;
    paintBox(painter, card_, theme::cardRadius,
             row_.isSelected ? theme::tint(theme::secondary, 0.06) : theme::surface,
             isMarked  ? theme::secondary
             : invites ? theme::outline
                       : theme::divider,
             isMarked ? 2 : 1);
    if (row_.stripeWidth > 0) {
        painter.save();
        painter.setClipRect(0, 0, row_.stripeWidth, card_.height(), Qt::IntersectClip);
        paintBox(painter, card_, theme::cardRadius, row_.color);
        painter.restore();
    }

    painter.setOpacity(row_.isDimmed ? 0.6 : 1);
    paintBadge(painter);
    paintTexts(painter);
    painter.setOpacity(1);

    for (int index = 0; index < row_.buttonCount(); ++index) {
        const RowAction action = row_.button(index);
        action.face().paint(painter, buttons_[index],
                            {.enabled = action.isEnabled && highlight.isEnabled,
                             .hovered = highlight.isHovered && highlight.hoveredButton == index,
                             .focused = highlight.isFocused && highlight.focusedButton == index});
    }
}

void CardRowLayout::paintBadge(QPainter& painter) const {
    if (badge_.isNull())
        return;
    paintBox(painter, badge_, badgeSize / 2, theme::tint(row_.color, 0.14));
    if (!row_.picture.isNull()) {
        const QSize pictureSize = row_.picture.size();
        QPainterPath circle;
        circle.addEllipse(badge_);
        painter.save();
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipPath(circle, Qt::IntersectClip);
        painter.drawPixmap(
            badge_, row_.picture,
            centeredSquare(row_.picture.rect(), std::min(pictureSize.width(), pictureSize.height())));
        painter.restore();
    } else if (!row_.icon.isEmpty()) {
        paintIcon(painter, centeredSquare(badge_, 22), row_.icon, row_.color);
    } else {
        const int fontSize = initials_.size() > 3 ? 12 : 15;
        paintLine(painter, badge_, initials_, theme::font(fontSize, QFont::Bold), row_.color,
                  Qt::AlignHCenter);
    }
}

void CardRowLayout::paintTexts(QPainter& painter) const {
    QRect line(texts_.topLeft(), QSize(texts_.width(), titleHeight));
    int chipsWidth = 0;
    for (const ChipContent& chip : row_.chips)
        chipsWidth += chip.size().width() + theme::smallGap;
    const int titleRoom = std::max(line.width() - chipsWidth, line.width() / 2);
    const int titleWidth = std::min(QFontMetrics(titleFont()).horizontalAdvance(row_.title), titleRoom);
    QFont font = titleFont();
    font.setStrikeOut(row_.isTitleStruckOut);
    paintLine(painter, QRect(line.topLeft(), QSize(titleWidth, titleHeight)), row_.title, font, theme::ink);

    int chipLeft = line.x() + titleWidth + theme::smallGap + 2;
    for (const ChipContent& chip : row_.chips) {
        const QRect area = QRect(QPoint(chipLeft, line.y()), chip.size()) & line.adjusted(0, 0, 4, 0);
        if (area.width() >= std::min(chip.size().width(), 2 * titleHeight))
            chip.paint(painter, area);
        chipLeft += chip.size().width() + theme::smallGap;
    }

    line = {line.x(), line.y() + titleHeight + 1, line.width(), lineHeight};
    for (const QString& text : row_.lines) {
        paintLine(painter, line, text, lineFont(), theme::muted);
        line.translate(0, lineHeight);
    }
    if (!row_.body.isEmpty()) {
        painter.setFont(theme::font(TextStyle::Body));
        painter.setPen(theme::ink);
        painter.drawText(QRect(QPoint(line.x(), line.y() + 3), texts_.bottomRight() + QPoint(0, 2)), wrapping,
                         row_.body);
    }
    if (!row_.trailing.isEmpty())
        paintLine(painter, trailing_, row_.trailing, theme::font(15, QFont::Bold), row_.trailingColor,
                  Qt::AlignRight);
}

} // namespace merovia::ui
