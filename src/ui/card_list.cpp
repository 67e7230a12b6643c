#include "ui/card_list.h"

#include "base/text.h"
#include "ui/task.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace merovia::ui {
namespace {

constexpr int rowGap = 8;
constexpr int emptyHeight = 130;

/// Lets the last card scroll clear of a floating button.
constexpr int roomAfterLastRow = 60;

} // namespace

/// All rows, and which of them pass the search and the filter.
class CardList::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(shown.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? rows[shown[index.row()]].plainText() : QVariant();
    }

    template <typename Change>
    void reset(Change change) {
        beginResetModel();
        change();
        shown.clear();
        for (size_t index = 0; index < rows.size(); ++index) {
            if (rows[index].searchText.contains(search) && (!passes || passes(index)))
                shown.push_back(index);
        }
        endResetModel();
    }

    std::vector<CardRow> rows;
    std::vector<size_t> shown;
    QString search;
    std::function<bool(size_t)> passes;
};

class CardList::Delegate : public QAbstractItemDelegate {
public:
    explicit Delegate(CardList* list) : QAbstractItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const bool isLast = index.row() == list_->shownCount() - 1;
        const int after = !isLast ? rowGap : list_->fitsRows_ ? 0 : roomAfterLastRow;
        return {1, list_->layoutOf(index.row()).height() + after};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->translate(option.rect.topLeft());
        list_->layoutOf(index.row())
            .paint(*painter, {
                                 .isEnabled = list_->isEnabled(),
                                 .isHovered = list_->hovered_.position == index.row(),
                                 .isFocused = list_->usesKeyboard_ && list_->hasFocus() &&
                                              index == list_->currentIndex(),
                                 .hoveredButton = list_->hovered_.button,
                                 .focusedButton = std::min(list_->focusedButton_,
                                                           list_->shownRow(index.row()).buttonCount() - 1),
                             });
        painter->restore();
    }

private:
    CardList* list_;
};

CardList::CardList(const QString& emptyIcon, const QString& emptyText)
    : model_(new Model(this)), placeholder_(new Placeholder(emptyIcon, emptyText)) {
    setModel(model_);
    setItemDelegate(new Delegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(NoSelection);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    placeholder_->setParent(viewport());
}

void CardList::setRows(std::vector<CardRow> rows) {
    const int scrolled = verticalScrollBar()->value();
    const int current = currentIndex().row();
    const QString currentIdentity = current >= 0 ? shownRow(current).identity() : QString();
    for (CardRow& row : rows)
        row.searchText = foldForSearch(row.searchText);
    model_->reset([&] { model_->rows = std::move(rows); });
    rowsChanged();
    if (current >= 0)
        keepCurrent(current, currentIdentity);
    verticalScrollBar()->setValue(scrolled);
}

void CardList::updateRow(size_t index, CardRow row) {
    const int width = viewport()->width();
    const bool keepsHeight =
        CardRowLayout(row, width).height() == CardRowLayout(model_->rows.at(index), width).height();
    row.searchText = foldForSearch(row.searchText);
    model_->rows[index] = std::move(row);
    keepsHeight ? viewport()->update() : rowsChanged();
}

void CardList::setSearch(const QString& text) {
    model_->reset([&] { model_->search = foldForSearch(text.trimmed()); });
    rowsChanged();
    scrollToTop();
}

void CardList::setFilter(std::function<bool(size_t)> passes) {
    model_->reset([&] { model_->passes = std::move(passes); });
    rowsChanged();
    scrollToTop();
}

void CardList::setEmptyMessage(const QString& icon, const QString& text) {
    placeholder_->setMessage(icon, text);
}

void CardList::fitToRows(std::optional<int> maximumHeight) {
    fitsRows_ = true;
    maximumHeight_ = maximumHeight;
    setVerticalScrollBarPolicy(maximumHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    rowsChanged();
}

int CardList::shownCount() const {
    return model_->rowCount();
}

const CardRow& CardList::shownRow(int position) const {
    return model_->rows[model_->shown[position]];
}

const std::vector<size_t>& CardList::shownIndices() const {
    return model_->shown;
}

QRect CardList::buttonRect(int position, int button) const {
    return layoutOf(position).buttons().at(button).translated(visualRect(model_->index(position)).topLeft());
}

bool CardList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        showToolTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::Leave) {
        hovered_ = {};
        viewport()->update();
    }
    return QListView::viewportEvent(event);
}

void CardList::keyPressEvent(QKeyEvent* event) {
    usesKeyboard_ = true;
    viewport()->update();
    const int position = currentIndex().row();
    const int lastButton = position < 0 ? -1 : shownRow(position).buttonCount() - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        focusedButton_ = std::max(std::min(focusedButton_, lastButton) - 1, -1);
        break;
    case Qt::Key_Right:
        focusedButton_ = std::min(focusedButton_ + 1, lastButton);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            press({position, std::min(focusedButton_, lastButton)});
        break;
    default:
        QListView::keyPressEvent(event);
        // A list as tall as its rows leaves the scrolling to the page around it.
        if (auto* page = enclosing<QScrollArea>(this); page && fitsRows_) {
            const QRect row = visualRect(currentIndex());
            const QPoint middle = viewport()->mapTo(page->widget(), row.center());
            page->ensureVisible(middle.x(), middle.y(), 0, row.height() / 2);
        }
    }
}

void CardList::mousePressEvent(QMouseEvent* event) {
    usesKeyboard_ = false;
    pressed_ = event->button() == Qt::LeftButton ? spotAt(event->pos()) : Spot();
    if (pressed_.position < 0)
        return;
    // Scrolling a half-hidden card into view would move its button from under the pointer.
    setAutoScroll(false);
    setCurrentIndex(model_->index(pressed_.position));
    setAutoScroll(true);
}

void CardList::mouseReleaseEvent(QMouseEvent* event) {
    if (const Spot spot = std::exchange(pressed_, {}); spot == spotAt(event->pos()))
        press(spot);
}

void CardList::mouseDoubleClickEvent(QMouseEvent*) {
    // The first click has acted, and another record may lie under the second by now.
}

void CardList::mouseMoveEvent(QMouseEvent* event) {
    const Spot spot = spotAt(event->pos());
    if (std::exchange(hovered_, spot) == spot)
        return;
    const bool invites = spot.button >= 0 || (spot.position >= 0 && shownRow(spot.position).onActivate);
    viewport()->setCursor(invites ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void CardList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    placeholder_->setGeometry(viewport()->rect());
    if (event->size().width() != event->oldSize().width())
        rowsChanged();
}

void CardList::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        usesKeyboard_ = true;
    QListView::focusInEvent(event);
}

CardRowLayout CardList::layoutOf(int position) const {
    return {shownRow(position), viewport()->width(), position + 1};
}

CardList::Spot CardList::spotAt(const QPoint& point) const {
    const QModelIndex index = indexAt(QPoint(0, point.y()));
    if (!index.isValid())
        return {};
    const CardRowLayout layout = layoutOf(index.row());
    const QPoint inCard = point - visualRect(index).topLeft();
    if (inCard.y() >= layout.height())
        return {};
    const auto button =
        std::ranges::find_if(layout.buttons(), [&](const QRect& area) { return area.contains(inCard); });
    return {index.row(),
            button == layout.buttons().end() ? -1 : static_cast<int>(button - layout.buttons().begin())};
}

void CardList::press(const Spot& spot) {
    if (spot.position < 0 || spot.position >= shownCount())
        return;
    // A copy, because the action may replace the rows.
    const CardRow row = shownRow(spot.position);
    if (spot.button < 0)
        runGuarded(this, row.onActivate);
    else if (spot.button >= std::ssize(row.actions))
        showMenu(this, viewport()->mapToGlobal(buttonRect(spot.position, spot.button).bottomRight()),
                 row.menu);
    else if (row.actions[spot.button].isEnabled)
        runGuarded(this, row.actions[spot.button].onPress);
}

void CardList::keepCurrent(int formerPosition, const QString& identity) {
    // Records come and go around the chosen one, and its place soon holds another: Enter must act on the
    // record that was chosen, with the buttons it had, or on none. Of two alike, the nearer one is taken.
    int kept = -1;
    for (int position = 0; position < shownCount(); ++position) {
        const bool isNearer =
            kept < 0 || std::abs(position - formerPosition) < std::abs(kept - formerPosition);
        if (isNearer && shownRow(position).identity() == identity)
            kept = position;
    }
    if (kept < 0)
        focusedButton_ = -1;
    setCurrentIndex(kept < 0 ? QModelIndex() : model_->index(kept));
}

void CardList::rowsChanged() {
    // Between press and release a refresh may have put another record at that place.
    pressed_ = {};
    placeholder_->setVisible(shownCount() == 0);
    doItemsLayout();
    if (!fitsRows_)
        return;
    const int wanted = shownCount() == 0 ? emptyHeight : contentsSize().height();
    if (maximumHeight_)
        setMaximumHeight(std::min(wanted, *maximumHeight_));
    else
        setFixedHeight(wanted);
}

void CardList::showToolTip(const QHelpEvent& event) {
    const Spot spot = spotAt(event.pos());
    QString tip;
    if (spot.position >= 0) {
        const CardRow& row = shownRow(spot.position);
        tip = spot.button >= 0 ? row.button(spot.button).label : row.plainText();
    }
    QToolTip::showText(event.globalPos(), plainToolTip(tip), this);
}

} // namespace merovia::ui
