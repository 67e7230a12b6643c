#pragma once

#include "support/test.h"
#include "ui/kit.h"

namespace merovia::test {

/// Drives real widgets in a 1280×720 window as a person would: by what they say, with real key and mouse
/// events. Only what is visible can be found, and under an open dialog nothing is. Each action waits for the
/// background work it started; one that finds nothing to act on throws, and its message lists what the window
/// shows.
class ScreenTest : public SchoolTest {
protected:
    ScreenTest();
    ~ScreenTest() override;

    /// Makes a screen the only one in the window.
    template <typename Screen, typename... Arguments>
    Screen* show(Arguments... arguments) {
        Screen* screen = nullptr;
        screens()->replaceAll([&] { return screen = new Screen(arguments...); });
        settle();
        return screen;
    }

    QWidget* window() { return &window_; }
    ui::PageStack* screens() const { return screens_; }

    /// The open dialog, else the window.
    QWidget* front();
    bool hasDialog() { return front() != window(); }

    /// The visible widgets of a type.
    template <typename Widget>
    std::vector<Widget*> all() {
        auto found = ui::descendants<Widget>(front());
        std::erase_if(found, [](const QWidget* widget) { return !widget->isVisible(); });
        return found;
    }

    /// A button, tile or toggle by its label or tooltip. Of several with one name, the last made.
    QAbstractButton* button(const QString& name);
    bool hasButton(const QString& name) { return findButton(name) != nullptr; }

    /// A field by its label.
    ui::Field* field(const QString& label);

    void click(const QString& name);

    /// Clicks without waiting for the work that it starts.
    void clickAndGoOn(const QString& name);

    /// Replaces a field's text by typing.
    void type(const QString& label, const QString& text);

    /// Types wherever the keyboard focus is.
    void typeKeys(const QString& text);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    /// Chooses an entry of a drop-down field by its text.
    void choose(const QString& label, const QString& entry);

    /// Chooses an entry of the open menu.
    void chooseFromMenu(const QString& entry);

    /// Answers the open file dialog.
    void chooseFile(const QString& filePath);

    /// The texts of the shown cards of all visible lists.
    QStringList rows();

    /// Clicks the first card that holds `rowText`: the card itself, or its button or menu entry of that name.
    void clickRow(const QString& rowText, const QString& action = {});

    /// Every visible text, a line each.
    QString shownText();
    QString notice() { return ui::currentNotice(window()); }

    /// Saves the window as `name`.png when MEROVIA_SCREENSHOTS names a folder.
    void screenshot(const QString& name);

private:
    QAbstractButton* findButton(const QString& name);
    [[noreturn]] void notFound(const QString& what);

    QWidget window_;
    ui::PageStack* screens_;
};

} // namespace merovia::test
