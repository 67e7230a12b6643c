#pragma once

#include "ui/theme.h"

#include <QBoxLayout>
#include <QWidget>

#include <concepts>
#include <vector>

// Layouts are declared as nested lists:
//
//     column({heading, row({grow(search), filter}), grow(list)})

namespace merovia::ui {

/// One entry of a row or a column: a widget, a layout or empty space. A null widget is left out.
struct Item {
    Item() = default;
    Item(std::derived_from<QWidget> auto* widget) : widget(widget) {}
    Item(std::derived_from<QLayout> auto* layout) : layout(layout) {}

    void addTo(QBoxLayout* box) const;

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int growth = 0;
    int pixels = 0;
    Qt::Alignment alignment;
};

class Items : public std::vector<Item> {
public:
    Items() = default;
    Items(std::initializer_list<Item> items) : vector(items) {}
};

/// The item takes the room that is left, in proportion to `share`.
Item grow(Item item, int share = 1);

/// The item keeps its natural size at that side of its cell.
Item aligned(Item item, Qt::Alignment alignment);

/// Empty room that takes what is left.
Item stretch(int share = 1);
Item space(int pixels);

QBoxLayout* column(const Items& items, int spacing = theme::gap);
QBoxLayout* row(const Items& items, int spacing = theme::gap);

/// A row of equally wide items whose tops line up, as form fields want it.
QBoxLayout* evenRow(const Items& items, int spacing = theme::gap);

/// Items at their natural size, continuing on the next line when the width runs out.
QLayout* wrap(const Items& items, int spacing = theme::smallGap + 2);

/// Equally wide cells, as many in a line as fit at `minimumCellWidth` and at most `maximumColumns`.
QLayout* grid(const Items& items, int minimumCellWidth, int maximumColumns = 4, int spacing = theme::gap);

/// The item as one widget that can be hidden or sized, with a margin around it.
QWidget* box(const Item& item, const QMargins& margins = {});

/// The item in the middle of the width, growing no wider than `maximumWidth`.
QBoxLayout* centered(const Item& item, int maximumWidth);

/// The item in an area that scrolls up and down when it is too tall.
QWidget* scrolling(const Item& item, const QMargins& margins = {});

/// Scrolls the area around the widget until it is in sight, once the layout has settled: for an answer that
/// appears below the button that asked for it.
void bringIntoView(QWidget* widget);

/// A place whose content is built anew from data.
class Slot : public QWidget {
public:
    Slot();

    /// The old content goes at once and is deleted later, so a button in it may call this.
    void setContent(const Item& item);

private:
    QWidget* content_ = nullptr;
};

/// Hides the widget now and deletes it when control is back in the event loop.
void discard(QWidget* widget);

/// Like setVisible, but never opens a widget that has no parent yet as a window of its own.
void setShown(QWidget* widget, bool shown);

/// The widget itself or its nearest parent of that type.
template <typename Type>
Type* enclosing(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* found = dynamic_cast<Type*>(widget))
            return found;
    }
    return nullptr;
}

/// The widgets of that type inside `root`.
template <typename Type>
std::vector<Type*> descendants(const QWidget* root) {
    std::vector<Type*> found;
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (auto* typed = dynamic_cast<Type*>(child))
            found.push_back(typed);
    }
    return found;
}

} // namespace merovia::ui
