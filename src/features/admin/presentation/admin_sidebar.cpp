/*
 * Builds the menu from the offered cards and keeps its look in step with two pieces of state, the
 * expanded group and the title of the current section. setCards replaces all groups, while toggle
 * and setCurrentSection change one piece of state each. All three then go through updateItems, the
 * one place that shows, hides and marks items. Pressing a section only reports its card; the mark
 * moves when the owner calls setCurrentSection.
 */
#include "features/admin/presentation/admin_sidebar.h"

#include "ui/kit.h"

#include <QScrollArea>
#include <QScrollBar>

namespace merovia {

using namespace ui;

struct AdminSidebar::GroupLook {
    AdminGroup key;
    const char* title;
    const char* icon;
};

namespace {

constexpr int margin = 12;
constexpr int itemSpacing = 2;

QWidget* brand() {
    QBoxLayout* names =
        column({stretch(), text("Merovia", TextStyle::Heading)->colored(theme::surface),
                text("Yönetim Paneli", TextStyle::Caption)->colored(theme::outline), stretch()},
               0);
    return box(row({new SchoolBrandLogo(52), grow(names)}), {margin + 6, 14, margin, 12});
}

QWidget* scrollingMenu(QWidget* menu) {
    // The cast is unchecked and relies on `scrolling` returning a QScrollArea, so the two must
    // change together.
    auto* area = static_cast<QScrollArea*>(scrolling(column({menu, stretch()}, 0), {margin, 0, 0, 0}));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so that the items keep their width when expanding a group makes the menu
    // longer than the window.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->verticalScrollBar()->setStyleSheet(
        QString("QScrollBar::handle { background: %1; border-radius: 2px; margin: 4px; }")
            .arg(theme::tint(theme::navy, 0.85).name()));
    return area;
}

QWidget* footer() {
    return box(row({new IconView("circle", theme::success.lighter(160), 10),
                    grow(text("Sistem hazır", TextStyle::Label)->colored(theme::surface)),
                    text("Ostrel Elektronik", TextStyle::Caption)->colored(theme::outline)},
                   8),
               {2 * margin + 4, margin, 2 * margin, margin + 2});
}

} // namespace

AdminSidebar::AdminSidebar(Callback onHome, CardHandler onOpen)
    : onOpen_(std::move(onOpen)),
      home_(new SidebarItem(SidebarItem::Kind::Home, "Ana Sayfa", "home", std::move(onHome))),
      menu_(new Slot) {
    setFixedWidth(SidebarItem::itemWidth + 2 * margin);
    setPalette(QPalette(theme::navy, theme::navy));
    setAutoFillBackground(true);
    setLayout(column({brand(), box(home_, {margin, 0, margin, 0}), grow(scrollingMenu(menu_)), footer()},
                     itemSpacing));
}

void AdminSidebar::setCards(const AdminCards& cards) {
    static constexpr GroupLook looks[] = {
        {AdminGroup::Students, "Öğrenciler", "school"},
        {AdminGroup::Staff, "Personel", "badge"},
        {AdminGroup::CallsAndMessages, "Çağrı ve Mesajlar", "forum"},
        {AdminGroup::Accounting, "Muhasebe", "account_balance_wallet"},
        {AdminGroup::Reports, "Raporlar", "assessment"},
        {AdminGroup::Settings, "Ayarlar", "settings"},
        {AdminGroup::System, "Sistem", "dns"},
    };
    // The old groups point to items of the menu that is about to be replaced, and updateItems must
    // not reach those.
    groups_.clear();
    Items items;
    for (const GroupLook& look : looks) {
        // A group in which the user is offered nothing gets no header either.
        if (std::ranges::count(cards, look.key, &AdminCard::group) == 0)
            continue;
        // The reference holds only until the next group is added, which may move the vector's
        // contents, so it is used within this pass alone.
        const Group& group = groups_.emplace_back(buildGroup(look, cards));
        items.push_back(group.header);
        items.insert(items.end(), group.sections.begin(), group.sections.end());
    }
    menu_->setContent(column(items, itemSpacing));
    // The new items know nothing of the earlier state. The expanded group and the current section
    // outlive the rebuild and are applied to them here.
    updateItems();

    // The menu is built after the rest of the screen, but the Tab key should reach it right after "Ana
    // Sayfa".
    QWidget* previous = home_;
    // Links each item to the one before it: home to the first header, that header to its first
    // section, and so on.
    for (const Item& item : items)
        setTabOrder(std::exchange(previous, item.widget), item.widget);
}

// Leaves the expanded group as it is, so returning to the dashboard does not fold the menu.
void AdminSidebar::setCurrentSection(const QString& title) {
    currentSection_ = title;
    updateItems();
}

AdminSidebar::Group AdminSidebar::buildGroup(const GroupLook& look, const AdminCards& cards) {
    Group group = {.key = look.key,
                   .header = new SidebarItem(SidebarItem::Kind::Group, look.title, look.icon,
                                             [this, key = look.key] { toggle(key); })};
    for (const AdminCard& card : cards) {
        // Sections keep the order of the cards, while the groups follow the table in setCards.
        if (card.group == look.key)
            group.sections.push_back(new SidebarItem(SidebarItem::Kind::Section, card.title, card.icon,
                                                     [this, card] { onOpen_(card); }));
    }
    return group;
}

void AdminSidebar::toggle(AdminGroup group) {
    // With students expanded, pressing staff closes students and opens staff. Pressing staff again
    // leaves no group expanded.
    expandedGroup_ = expandedGroup_ == group ? std::nullopt : std::optional(group);
    updateItems();
}

void AdminSidebar::updateItems() {
    home_->setCurrent(currentSection_.isEmpty());
    for (const Group& group : groups_) {
        const bool isExpanded = group.key == expandedGroup_;
        group.header->setExpanded(isExpanded);
        // The header is marked even while its group is folded, so the user can still see where the
        // current section belongs.
        group.header->setCurrent(std::ranges::count(group.sections, currentSection_, &SidebarItem::text) > 0);
        for (SidebarItem* section : group.sections) {
            section->setVisible(isExpanded);
            // Sections are told apart by title alone, so titles must be unique across the menu.
            section->setCurrent(section->text() == currentSection_);
        }
    }
}

} // namespace merovia
