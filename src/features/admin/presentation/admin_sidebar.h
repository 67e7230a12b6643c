#pragma once

#include "features/admin/presentation/admin_card.h"
#include "features/admin/presentation/sidebar_item.h"
#include "ui/layout.h"

namespace merovia {

/// The centre's menu: the way home, and the sections in groups of which one at a time is expanded.
class AdminSidebar : public QWidget {
public:
    AdminSidebar(Callback onHome, CardHandler onOpen);

    void setCards(const AdminCards& cards);

    /// The title of the section that is shown; empty for the dashboard.
    void setCurrentSection(const QString& title);

private:
    struct GroupLook;

    struct Group {
        AdminGroup key;
        SidebarItem* header;
        std::vector<SidebarItem*> sections;
    };

    Group buildGroup(const GroupLook& look, const AdminCards& cards);
    void toggle(AdminGroup group);
    void updateItems();

    CardHandler onOpen_;
    SidebarItem* home_;
    ui::Slot* menu_;
    std::vector<Group> groups_;
    std::optional<AdminGroup> expandedGroup_;
    QString currentSection_;
};

} // namespace merovia
