/*
 * Opens the administration centre and moves through it with real mouse clicks on the sidebar.
 * Calling sections() opens the centre if another screen is on top, which is why openSection starts
 * with it.
 */
#include "support/center_test.h"

#include "app/management_screens.h"
#include "core/security/session_context.h"
#include "features/admin/presentation/admin_center_screen.h"
#include "features/admin/presentation/sidebar_item.h"

#include <QTest>

namespace merovia::test {

void CenterTest::showCenter() {
    const std::optional<AppUser> user = SessionContext::instance().currentUser();
    showAdminCenter(screens(), user ? *user : signIn());
    settle();
}

void CenterTest::openSection(const QString& title) {
    sections();
    SidebarItem* group = nullptr;
    for (SidebarItem* item : ui::descendants<SidebarItem>(screens()->top())) {
        // Groups come before their sections in the list, so the last group passed is the one that
        // holds the section.
        if (item->kind() == SidebarItem::Kind::Group)
            group = item;
        if (item->kind() != SidebarItem::Kind::Section || item->text() != title)
            continue;
        // A folded group hides its sections, and a click on it unfolds them.
        if (!item->isVisible())
            QTest::mouseClick(group, Qt::LeftButton);
        QTest::mouseClick(item, Qt::LeftButton);
        return settle();
    }
    throw StateError("The sidebar offers no section " + title);
}

ui::PageStack* CenterTest::sections() {
    if (!dynamic_cast<AdminCenterScreen*>(screens()->top()))
        showCenter();
    return ui::descendants<ui::PageStack>(screens()->top()).front();
}

} // namespace merovia::test
