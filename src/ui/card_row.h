#pragma once

#include "ui/buttons.h"

namespace merovia::ui {

/// A button on a row of a list.
struct RowAction {
    QString label;
    QString icon;
    Callback onPress;
    ButtonKind kind = ButtonKind::Outlined;
    QColor color = theme::primary;
    bool isEnabled = true;

    ButtonFace face() const { return {kind, label, icon, color}; }
};

/// What one card of a CardList shows and does. Whatever is left empty takes no room.
struct CardRow {
    // The round badge at the left: a picture, else an icon, else a letter or two.
    QString icon;
    QString initials;
    bool isNumbered = false; ///< the badge shows the card's place among those shown, from 1
    QPixmap picture;
    QColor color = theme::primary;
    int stripeWidth = 0; ///< of a stripe in that colour along the left edge

    QString title;
    bool isTitleStruckOut = false;
    std::vector<ChipContent> chips; ///< after the title
    QStringList lines;              ///< below it, each cut with an ellipsis
    QString body; ///< below those, wrapped. It is measured, so leave it out of very long lists

    QString trailing; ///< a bold figure at the right
    QColor trailingColor = theme::ink;
    std::vector<RowAction> actions;
    int iconButtonPlaces = 0; ///< kept free even by a row with fewer, so that the figures line up
    QString menuTooltip;
    std::vector<MenuEntry> menu;

    Callback onActivate;     ///< a click on the card, or Enter
    bool isDimmed = false;   ///< inactive, cancelled, resolved
    bool isSelected = false; ///< the one whose details are shown beside the list
    QString searchText;      ///< what CardList::setSearch looks in

    /// The record, with whatever its buttons depend on. A refresh keeps the keyboard on the card with the
    /// same key, or on none once it is gone; without a key the card's texts stand for it.
    QString key;

    /// Its buttons from left to right; the menu is the last of them.
    int buttonCount() const { return static_cast<int>(actions.size()) + (menu.empty() ? 0 : 1); }
    RowAction button(int index) const;

    /// Every text of the card, a line each.
    QString plainText() const;

    QString identity() const { return key.isEmpty() ? plainText() : key; }
};

/// Where the parts of a card lie at a given width, and how it is painted.
class CardRowLayout {
public:
    /// Which part the pointer or the keyboard is on.
    struct Highlight {
        bool isEnabled = true;
        bool isHovered = false;
        bool isFocused = false;
        int hoveredButton = -1;
        int focusedButton = -1;
    };

    /// `place` counts the shown cards from 1, for a numbered one.
    CardRowLayout(const CardRow& row, int width, int place = 0);

    int height() const { return card_.height(); }
    const std::vector<QRect>& buttons() const { return buttons_; }

    /// Paints with the card's top left corner at the painter's origin.
    void paint(QPainter& painter, const Highlight& highlight) const;

private:
    void paintBadge(QPainter& painter) const;
    void paintTexts(QPainter& painter) const;

    const CardRow& row_;
    QString initials_;
    QRect card_;
    QRect badge_;
    QRect texts_;
    QRect trailing_;
    std::vector<QRect> buttons_;
};

} // namespace merovia::ui
