#pragma once

#include "support/screen_test.h"

namespace merovia::test {

/// Shows management screens in their true frame, the administration centre. It opens for whoever is signed
/// in, or for a new director, and does all that the real one does: it also looks for overdue messages.
class CenterTest : public ScreenTest {
protected:
    /// Opens the centre on its dashboard.
    void showCenter();

    /// Opens a section by clicking through the sidebar.
    void openSection(const QString& title);

    /// Puts any screen into the centre's content area, whether or not a card leads to it.
    template <typename Screen, typename... Arguments>
    Screen* showInCenter(Arguments... arguments) {
        Screen* screen = nullptr;
        sections()->replaceAll([&] { return screen = new Screen(arguments...); });
        settle();
        return screen;
    }

    /// The centre's content area. The centre is opened when it is not shown yet.
    ui::PageStack* sections();
};

} // namespace merovia::test
