/*
 * Looks widgets up by the text they show, among the visible ones under front(), and sends them Qt
 * test events. Most actions end in settle(), so that the next step sees their result;
 * clickAndGoOn() leaves it out. A lookup that fails goes to notFound(), which throws with a
 * listing of the visible texts. Cards of a list are addressed through the list's model and
 * geometry instead, since they are not widgets of their own.
 */
#include "support/screen_test.h"

#include "base/files.h"
#include "ui/focus.h"
#include "ui/lookup_field.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

namespace merovia::test {
namespace {

// Gives the text by which a widget is found and listed. A line edit answers what it displays, so a
// password field yields its mask characters. A button without text falls through to its accessible
// name, as does any other kind of widget.
QString textOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->displayText();
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* choice = qobject_cast<QComboBox*>(widget))
        return choice->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
        return button->text();
    return widget->accessibleName();
}

/// MEROVIA_SCREEN_SIZE, as in "1920x1080", lets the same tests be looked at on a larger screen.
QSize windowSize() {
    // "1920x1080" splits into 1920 and 1080. An edge that is absent or not a number becomes 0.
    const QStringList edges = qEnvironmentVariable("MEROVIA_SCREEN_SIZE", "1280x720").split('x');
    return {edges.value(0).toInt(), edges.value(1).toInt()};
}

} // namespace

ScreenTest::ScreenTest() : screens_(new ui::PageStack) {
    // The layout makes the page stack a child of window_, which would delete it along with itself.
    window_.setLayout(ui::column({screens_}));
    window_.setFixedSize(windowSize());
    window_.show();
    window_.activateWindow();
    settle();
}

ScreenTest::~ScreenTest() {
    // The screens go first, while window_ and the base class still exist, and settle() then runs
    // before those are torn down. A deleted child leaves its parent, so window_ does not delete it
    // again.
    delete screens_;
    settle();
}

QWidget* ScreenTest::front() {
    QWidget* dialog = ui::topModal(window());
    return dialog ? dialog : window();
}

QAbstractButton* ScreenTest::button(const QString& name) {
    if (QAbstractButton* found = findButton(name))
        return found;
    // notFound() never returns, which is why no return statement follows it here or in the other
    // lookups.
    notFound("button " + name);
}

// The label is compared with the editor's accessible name, and the first match wins, whereas
// findButton() takes the last.
ui::Field* ScreenTest::field(const QString& label) {
    for (ui::Field* candidate : all<ui::Field>()) {
        if (candidate->editor()->accessibleName() == label)
            return candidate;
    }
    notFound("field " + label);
}

void ScreenTest::click(const QString& name) {
    clickAndGoOn(name);
    settle();
}

void ScreenTest::clickAndGoOn(const QString& name) {
    QTest::mouseClick(button(name), Qt::LeftButton);
}

// Clears the old text with Ctrl+A and Delete, so the editor sees the same key events as from a
// person. The focus must be set first, because typeKeys() sends to whatever widget holds it.
void ScreenTest::type(const QString& label, const QString& text) {
    QWidget* editor = field(label)->editor();
    if (!editor->isEnabled())
        notFound("enabled field " + label);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    typeKeys(text);
}

void ScreenTest::typeKeys(const QString& text) {
    for (const QChar character : text) {
        // The target is looked up anew for each character, since a key may move the focus to
        // another widget.
        QWidget* target = window_.focusWidget() ? window_.focusWidget() : window();
        // Qt's key codes for letters are those of the capitals: 'a' is sent as Key_A, while the
        // text of the event stays "a". A line break becomes the Return key.
        const auto key =
            character == '\n' ? Qt::Key_Return : static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, target, key, QString(character), Qt::NoModifier);
    }
    settle();
}

void ScreenTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window_.focusWidget() ? window_.focusWidget() : window(), key, modifiers);
    settle();
}

void ScreenTest::choose(const QString& label, const QString& entry) {
    // Typing into a lookup field has to open a popup of matches. Return then takes the match that
    // is current there; it is not compared with `entry`.
    if (dynamic_cast<ui::LookupField*>(field(label))) {
        type(label, entry);
        QWidget* matches = QApplication::activePopupWidget();
        if (!matches)
            notFound("entry " + entry + " of " + label);
        QTest::keyClick(matches, Qt::Key_Return);
        window_.activateWindow();
        return settle();
    }
    auto* choice = qobject_cast<QComboBox*>(field(label)->editor());
    // A field that is no combo box, a disabled one and a missing entry all give -1 and end in the
    // same message.
    const int index = choice && choice->isEnabled() ? choice->findText(entry) : -1;
    if (index < 0)
        notFound("entry " + entry + " of " + label);
    // The choice is made in the opened list and confirmed with Return, so the combo box handles it
    // as a person's choice, not as an index set by code.
    choice->showPopup();
    choice->view()->setCurrentIndex(choice->model()->index(index, 0));
    QTest::keyClick(choice->view(), Qt::Key_Return);
    window_.activateWindow();
    settle();
}

void ScreenTest::chooseFromMenu(const QString& entry) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Without an open menu the loop runs over an empty list, and the call ends in notFound().
    for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
        if (action->text() == entry) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            window_.activateWindow();
            return settle();
        }
    }
    notFound("menu entry " + entry);
}

void ScreenTest::chooseFile(const QString& filePath) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        notFound("file dialog");
    // Relies on Qt's own file dialog, whose name box bears this object name.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText(filePath);
    QTest::keyClick(name, Qt::Key_Return);
    window_.activateWindow();
    settle();
}

QStringList ScreenTest::rows() {
    QStringList texts;
    for (const ui::CardList* list : all<ui::CardList>()) {
        for (int position = 0; position < list->shownCount(); ++position)
            texts << list->shownRow(position).plainText();
    }
    return texts;
}

void ScreenTest::clickRow(const QString& rowText, const QString& action) {
    for (ui::CardList* list : all<ui::CardList>()) {
        for (int position = 0; position < list->shownCount(); ++position) {
            const ui::CardRow row = list->shownRow(position);
            if (!row.plainText().contains(rowText))
                continue;
            const QModelIndex index = list->model()->index(position, 0);
            // The card must be scrolled into view before its rectangle is read, or the click could
            // land outside the viewport.
            list->scrollTo(index);

            // A name that none of the buttons has ends at the last of them, which is the menu.
            const auto named = std::ranges::find(row.actions, action, &ui::RowAction::label);
            const int button = static_cast<int>(named - row.actions.begin());
            // For a row with two actions an unknown name gives index 2. That is the menu button if
            // the row has three buttons, and an error if it has two.
            if (!action.isEmpty() && button >= row.buttonCount())
                notFound("action " + action + " of " + rowText);
            const QPoint point = action.isEmpty() ? list->visualRect(index).topLeft() + QPoint(24, 20)
                                                  : list->buttonRect(position, button).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
            // A name outside row.actions means that the click has only opened the menu;
            // chooseFromMenu() then looks for the entry and settles.
            return !action.isEmpty() && named == row.actions.end() ? chooseFromMenu(action) : settle();
        }
    }
    notFound("row " + rowText);
}

QString ScreenTest::shownText() {
    QStringList texts;
    for (QWidget* widget : all<QWidget>())
        texts << textOf(widget);
    // The cards have to be added here, because the walk over the widgets does not reach their
    // texts.
    texts << rows();
    texts.removeAll("");
    return texts.join('\n');
}

void ScreenTest::screenshot(const QString& name) {
    settle();
    // A changed size climbs one parent with each turn of the event loop.
    for (int level = 0; level < 20; ++level)
        QCoreApplication::processEvents();
    const QPixmap picture = window_.grab();
    if (const QString folder = qEnvironmentVariable("MEROVIA_SCREENSHOTS"); !folder.isEmpty())
        picture.save(ensureFolder(folder) + '/' + name + ".png");
}

// Answers null when nothing matches, so hasButton() can ask without an exception.
QAbstractButton* ScreenTest::findButton(const QString& name) {
    QAbstractButton* found = nullptr;
    for (QAbstractButton* candidate : all<QAbstractButton>()) {
        if (textOf(candidate) == name)
            found = candidate;
    }
    return found;
}

// The listing is made at the moment of failure and, through front(), covers just the dialog if one
// is open; the notice is read from the window.
void ScreenTest::notFound(const QString& what) {
    throw StateError("No " + what + ". The window shows:\n" + shownText() + '\n' + notice());
}

} // namespace merovia::test
