#include "ui/layout.h"

#include "ui/flow_layout.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QTimer>

namespace merovia::ui {
namespace {

QBoxLayout* filled(QBoxLayout* layout, const Items& items, int spacing) {
    layout->setContentsMargins({});
    layout->setSpacing(spacing);
    for (const Item& item : items)
        item.addTo(layout);
    return layout;
}

QLayout* filled(FlowLayout* layout, const Items& items) {
    for (const Item& item : items) {
        if (item.widget || item.layout)
            layout->addWidget(item.widget ? item.widget : box(item));
    }
    return layout;
}

} // namespace

void Item::addTo(QBoxLayout* box) const {
    if (widget) {
        box->addWidget(widget, growth, alignment);
    } else if (layout) {
        box->addLayout(layout, growth);
        box->setAlignment(layout, alignment);
    } else if (pixels > 0) {
        box->addSpacing(pixels);
    } else if (growth > 0) {
        box->addStretch(growth);
    }
}

Item grow(Item item, int share) {
    item.growth = share;
    return item;
}

Item aligned(Item item, Qt::Alignment alignment) {
    item.alignment = alignment;
    return item;
}

Item stretch(int share) {
    return grow({}, share);
}

Item space(int pixels) {
    Item item;
    item.pixels = pixels;
    return item;
}

QBoxLayout* column(const Items& items, int spacing) {
    return filled(new QVBoxLayout, items, spacing);
}

QBoxLayout* row(const Items& items, int spacing) {
    return filled(new QHBoxLayout, items, spacing);
}

QBoxLayout* evenRow(const Items& items, int spacing) {
    Items cells;
    for (const Item& item : items) {
        QWidget* cell = box(column({item, stretch()}, 0));
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Maximum);
        cell->setSizePolicy(policy);
        cells.push_back(aligned(grow(cell), Qt::AlignTop));
    }
    return row(cells, spacing);
}

QLayout* wrap(const Items& items, int spacing) {
    return filled(new FlowLayout(spacing), items);
}

QLayout* grid(const Items& items, int minimumCellWidth, int maximumColumns, int spacing) {
    return filled(new FlowLayout(spacing, FlowLayout::Cells{minimumCellWidth, maximumColumns}), items);
}

QWidget* box(const Item& item, const QMargins& margins) {
    auto* widget = new QWidget;
    widget->setLayout(column({item}));
    widget->layout()->setContentsMargins(margins);
    return widget;
}

QBoxLayout* centered(const Item& item, int maximumWidth) {
    QWidget* middle = box(item);
    middle->setMaximumWidth(maximumWidth);
    return row({stretch(), grow(middle, 1000), stretch()}, 0);
}

QWidget* scrolling(const Item& item, const QMargins& margins) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(box(item, margins));
    area->widget()->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

void bringIntoView(QWidget* widget) {
    QTimer::singleShot(0, widget, [widget] {
        // A changed size climbs one parent with each layout request, up to the area's content.
        for (int level = 0; level < 20; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (auto* area = enclosing<QScrollArea>(widget->parentWidget()))
            area->ensureWidgetVisible(widget, 0, 0);
    });
}

Slot::Slot() {
    setLayout(column({}));
}

void Slot::setContent(const Item& item) {
    if (content_)
        discard(content_);
    content_ = box(item);
    layout()->addWidget(content_);
    content_->show();
}

void discard(QWidget* widget) {
    widget->hide();
    widget->deleteLater();
}

void setShown(QWidget* widget, bool shown) {
    if (shown && !widget->parentWidget())
        widget->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    else
        widget->setVisible(shown);
}

} // namespace merovia::ui
