#pragma once

#include <QLayout>

#include <optional>

namespace merovia::ui {

/// Lays items out like words in a paragraph. It stands behind `wrap` and `grid`.
class FlowLayout : public QLayout {
public:
    /// Gives all items one width, and those of a line one height.
    struct Cells {
        int minimumWidth;
        int maximumColumns;
    };

    explicit FlowLayout(int spacing, std::optional<Cells> cells = std::nullopt);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& area) override;

private:
    struct Placement {
        QLayoutItem* item;
        QRect place;
    };

    std::vector<Placement> arrange(int width) const;
    int widthOf(const QLayoutItem* item, int available) const;

    QList<QLayoutItem*> items_;
    std::optional<Cells> cells_;
};

} // namespace merovia::ui
