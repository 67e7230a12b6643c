#include "ui/flow_layout.h"

#include <algorithm>

namespace merovia::ui {

FlowLayout::FlowLayout(int spacing, std::optional<Cells> cells) : cells_(cells) {
    setContentsMargins({});
    setSpacing(spacing);
}

FlowLayout::~FlowLayout() {
    qDeleteAll(items_);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < count() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    int height = 0;
    for (const Placement& placement : arrange(width))
        height = std::max(height, placement.place.y() + placement.place.height());
    return height;
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty())
            width += (cells_ ? cells_->minimumWidth : item->sizeHint().width()) + (width > 0 ? spacing() : 0);
    }
    return {width, heightForWidth(width)};
}

QSize FlowLayout::minimumSize() const {
    QSize size(0, 0);
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowLayout::setGeometry(const QRect& area) {
    QLayout::setGeometry(area);
    for (const Placement& placement : arrange(area.width()))
        placement.item->setGeometry(placement.place.translated(area.topLeft()));
}

std::vector<FlowLayout::Placement> FlowLayout::arrange(int width) const {
    std::vector<Placement> placements;
    size_t lineStart = 0;
    int lineHeight = 0;
    QPoint next;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const int itemWidth = widthOf(item, width);
        if (next.x() > 0 && next.x() + itemWidth > width) {
            next = {0, next.y() + lineHeight + spacing()};
            lineStart = placements.size();
            lineHeight = 0;
        }
        const int itemHeight =
            item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : item->sizeHint().height();
        lineHeight = std::max(lineHeight, itemHeight);
        placements.push_back({item, QRect(next, QSize(itemWidth, itemHeight))});
        for (size_t index = lineStart; index < placements.size(); ++index)
            placements[index].place.setHeight(lineHeight);
        next.rx() += itemWidth + spacing();
    }
    return placements;
}

int FlowLayout::widthOf(const QLayoutItem* item, int available) const {
    if (!cells_)
        return std::min(item->sizeHint().width(), available);
    const int fitting = (available + spacing()) / (cells_->minimumWidth + spacing());
    const int columns = std::clamp(fitting, 1, cells_->maximumColumns);
    return (available - (columns - 1) * spacing()) / columns;
}

} // namespace merovia::ui
