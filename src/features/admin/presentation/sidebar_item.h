#pragma once

#include "ui/buttons.h"

namespace merovia {

/// One line of the sidebar.
class SidebarItem : public ui::Pressable {
public:
    enum class Kind { Home, Group, Section };

    static constexpr int itemWidth = 246;

    SidebarItem(Kind kind, const QString& title, QString icon, Callback onPress);

    Kind kind() const { return kind_; }

    /// Marks the item that leads to what the centre shows, or the group that holds it.
    void setCurrent(bool isCurrent);
    void setExpanded(bool isExpanded);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont labelFont() const;
    QRect labelArea() const;
    QColor fill() const;

    Kind kind_;
    QString icon_;
    QStringList lines_;
    bool isCurrent_ = false;
    bool isExpanded_ = false;
};

} // namespace merovia
