/*
 * Wraps Qt's line and multi-line editors as fields that filter, limit and report what the user
 * enters. In a TextField, typing passes through the filter first and then through edited() to
 * onChange, so a handler sees the filtered value. setValue() in both kinds changes the text and
 * clears the error without calling onChange. The PIN, phone and money fields are plain TextFields
 * with adjusted options, and the search field adds a clear button that reports its own change.
 */
#include "ui/text_fields.h"

#include "base/money.h"
#include "core/format/turkish_phone.h"
#include "ui/task.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

namespace merovia::ui {
namespace {

/// Adds an icon button at the right of an editor.
QAction* addEditorButton(QLineEdit* editor, const QString& name, const QString& iconName) {
    QAction* action = editor->addAction(icon(iconName), QLineEdit::TrailingPosition);
    action->setText(name);
    // QLineEdit makes the tool button itself and does not return it, so it is looked up by the
    // action it carries.
    for (QToolButton* button : editor->findChildren<QToolButton*>()) {
        if (button->defaultAction() == action)
            button->setCursor(Qt::PointingHandCursor);
    }
    return action;
}

} // namespace

InputFilter allowOnly(const QString& characterClass) {
    // The class goes into the pattern unescaped, so a character that is special inside brackets
    // must arrive escaped. With "0-9,." the text "1.250 TL" becomes "1.250".
    return [refused = QRegularExpression("[^" + characterClass + "]")](QString typed) {
        return typed.remove(refused);
    };
}

TextField::TextField(const Options& options)
    : Field(new QLineEdit(options.value), options.label, options.help, options.check),
      onSubmit_(options.onSubmit) {
    QLineEdit* edit = lineEdit();
    edit->setProperty("field", true);
    edit->setFixedHeight(theme::controlHeight);
    edit->setPlaceholderText(options.hint);
    edit->installEventFilter(this);
    // Zero leaves Qt's own limit in place.
    if (options.maximumLength > 0)
        edit->setMaxLength(options.maximumLength);
    if (!options.icon.isEmpty()) {
        // Only a picture of what the field holds: the label names it already.
        edit->addAction(icon(options.icon), QLineEdit::LeadingPosition)->setProperty("decorative", true);
    }
    if (!options.suffix.isEmpty())
        addSuffix(options.suffix);
    if (options.secrecy != Secrecy::None)
        edit->setEchoMode(QLineEdit::Password);
    if (options.secrecy == Secrecy::Revealable)
        addRevealButton();

    // textEdited fires for the user's edits but not for setText, so neither setValue() nor the
    // filter's own correction comes back here.
    connect(edit, &QLineEdit::textEdited, this, [this, filter = options.filter, onChange = options.onChange] {
        applyFilter(filter);
        edited([&] {
            if (onChange)
                onChange(value());
        });
    });
}

QString TextField::value() const {
    return lineEdit()->text();
}

void TextField::setValue(const QString& value) {
    lineEdit()->setText(value);
    setError({});
}

QLineEdit* TextField::lineEdit() const {
    return static_cast<QLineEdit*>(editor());
}

bool TextField::eventFilter(QObject*, QEvent* event) {
    if (!onSubmit_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // A held key submits once. Its repeats are still swallowed by the return below, as they would
    // otherwise go on to the dialog's default button.
    if (!key->isAutoRepeat())
        runGuarded(this, onSubmit_);
    return true;
}

void TextField::applyFilter(const InputFilter& filter) {
    const QString typed = value();
    const QString kept = filter ? filter(typed) : typed;
    // setText clears the undo history, so it is called only when the filter changed something.
    if (kept == typed)
        return;
    // The cursor is kept by its distance from the end, since the filter mostly alters what lies
    // before it. With a digits filter, "12a3" and the cursor after the "a" give a distance of 1,
    // and in "123" the cursor lands at 2, before the "3".
    const qsizetype distanceFromEnd = typed.size() - lineEdit()->cursorPosition();
    lineEdit()->setText(kept);
    lineEdit()->setCursorPosition(static_cast<int>(kept.size() - distanceFromEnd));
}

void TextField::addSuffix(const QString& suffix) {
    Label* unit = text(suffix, TextStyle::Muted);
    // The unit is a label laid over the editor, and the text margin keeps what is typed from
    // running under it.
    lineEdit()->setLayout(row({stretch(), unit, space(theme::gap)}, 0));
    lineEdit()->setTextMargins(0, 0, unit->sizeHint().width() + theme::smallGap, 0);
}

void TextField::addRevealButton() {
    QAction* reveal = addEditorButton(lineEdit(), "Göster", "visibility");
    connect(reveal, &QAction::triggered, this, [this, reveal] {
        const bool wasHidden = lineEdit()->echoMode() == QLineEdit::Password;
        lineEdit()->setEchoMode(wasHidden ? QLineEdit::Normal : QLineEdit::Password);
        reveal->setText(wasHidden ? "Gizle" : "Göster");
        reveal->setIcon(icon(wasHidden ? "visibility_off" : "visibility"));
    });
}

TextField* pinField(TextField::Options options) {
    options.maximumLength = 4;
    options.filter = digitsOf;
    // None counts as no choice, so the digits start out as dots; Revealable is kept. The length
    // and filter of the caller are replaced.
    if (options.secrecy == Secrecy::None)
        options.secrecy = Secrecy::Hidden;
    return new TextField(options);
}

TextField* phoneField(TextField::Options options) {
    options.filter = TurkishPhoneInputFormatter::format;
    return new TextField(options);
}

TextField* moneyField(TextField::Options options) {
    options.suffix = "TL";
    options.filter = allowOnly("0-9,.");
    if (!options.check) {
        options.check = [](const QString& amount) {
            // The amount is dropped: this check can refuse only by the exception that leaves
            // parseMoney.
            parseMoney(amount);
            return OptionalText();
        };
    }
    return new TextField(options);
}

TextArea::TextArea(const Options& options)
    : Field(new QPlainTextEdit(options.value), options.label, options.help, options.check) {
    QPlainTextEdit* edit = textEdit();
    edit->setProperty("field", true);
    edit->setPlaceholderText(options.hint);
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(options.lines * edit->fontMetrics().lineSpacing() + 20);

    connect(edit, &QPlainTextEdit::textChanged, this,
            [this, limit = options.maximumLength, onChange = options.onChange] {
                // QPlainTextEdit has no length limit of its own, so the excess is cut after the
                // fact, from the end of the text even if the insertion was in the middle.
                // setValue() blocks the signal, which keeps this from calling itself, and leaves
                // the cursor at the start, so it is moved to the end.
                if (limit > 0 && value().size() > limit) {
                    setValue(value().left(limit));
                    textEdit()->moveCursor(QTextCursor::End);
                }
                edited([&] {
                    if (onChange)
                        onChange(value());
                });
            });
}

QString TextArea::value() const {
    return textEdit()->toPlainText();
}

void TextArea::setValue(const QString& value) {
    // Unlike textEdited on a line editor, textChanged also fires for changes made by code, so it
    // is held back until this function returns.
    const QSignalBlocker notByTheUser(textEdit());
    textEdit()->setPlainText(value);
    setError({});
}

QPlainTextEdit* TextArea::textEdit() const {
    return static_cast<QPlainTextEdit*>(editor());
}

SearchField::SearchField(const QString& label, const QString& hint, TextHandler onSearch)
    : TextField({.hint = joinNonBlank({label, hint}, " — "), .icon = "search", .onChange = onSearch}) {
    // There is no label line to name the field, and the placeholder vanishes once something is
    // typed.
    lineEdit()->setAccessibleName(label);
    QAction* clear = addEditorButton(lineEdit(), "Aramayı temizle", "close");
    clear->setVisible(false);
    // textChanged rather than textEdited, so that the button also follows a text set by code.
    connect(lineEdit(), &QLineEdit::textChanged, clear,
            [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
    connect(clear, &QAction::triggered, this, [this, onSearch] {
        setValue({});
        // setValue() reports nothing, so the search is told of the empty text by hand.
        edited([&] { onSearch({}); });
    });
}

} // namespace merovia::ui
