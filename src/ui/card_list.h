#pragma once

#include "ui/card_row.h"
#include "ui/cards.h"

#include <QListView>

namespace merovia::ui {

/// A list of cards that stays quick with thousands of rows, because they are painted and not widgets. The
/// arrow keys move between the cards and along a card's buttons; Enter or Space presses.
class CardList : public QListView {
public:
    /// The icon and text stand in for the cards while there are none to show.
    explicit CardList(const QString& emptyIcon = "inbox", const QString& emptyText = {});

    /// Replaces the rows; the search, the filter, the scroll position and the card that the keyboard is on
    /// stay.
    void setRows(std::vector<CardRow> rows);

    /// One row per record, as `present` describes it.
    template <typename Record, typename Present>
    void setRecords(const std::vector<Record>& records, Present present) {
        std::vector<CardRow> rows;
        rows.reserve(records.size());
        for (const Record& record : records)
            rows.push_back(present(record));
        setRows(std::move(rows));
    }

    /// Changes one row in place; `index` counts all rows, shown or not.
    void updateRow(size_t index, CardRow row);

    /// Shows the rows whose search text holds this one, whatever the letter case.
    void setSearch(const QString& text);

    /// Shows the rows whose index passes; an empty function passes all.
    void setFilter(std::function<bool(size_t index)> passes);

    void setEmptyMessage(const QString& icon, const QString& text);

    /// Makes the list as tall as its rows, for a short list inside something that scrolls. Given a
    /// `maximumHeight`, it gives way where room is short and scrolls by itself.
    void fitToRows(std::optional<int> maximumHeight = std::nullopt);

    int shownCount() const;
    const CardRow& shownRow(int position) const;

    /// The indices of the shown rows, for an export or a total of what is on screen.
    const std::vector<size_t>& shownIndices() const;

    /// Where a shown row's button lies in the viewport.
    QRect buttonRect(int position, int button) const;

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class Model;
    class Delegate;

    /// A shown row and one of its buttons; -1 for none, and for the card itself.
    struct Spot {
        int position = -1;
        int button = -1;

        bool operator==(const Spot&) const = default;
    };

    CardRowLayout layoutOf(int position) const;
    Spot spotAt(const QPoint& point) const;
    void press(const Spot& spot);
    void keepCurrent(int formerPosition, const QString& identity);
    void rowsChanged();
    void showToolTip(const QHelpEvent& event);

    Model* model_;
    Placeholder* placeholder_;
    Spot hovered_;
    Spot pressed_;
    int focusedButton_ = -1;
    bool usesKeyboard_ = false;
    bool fitsRows_ = false;
    std::optional<int> maximumHeight_;
};

} // namespace merovia::ui
