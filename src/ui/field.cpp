#include "ui/field.h"

#include "ui/task.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>

namespace merovia::ui {

Check required(const QString& message) {
    return [message](const QString& value) { return isBlank(value) ? OptionalText(message) : std::nullopt; };
}

Check fitting(TextRule rule, Check next) {
    return [rule, next = std::move(next)](const QString& value) -> OptionalText {
        switch (textFault(value.trimmed(), rule)) {
        case TextFault::TooLong:
            return QString("En fazla %1 karakter olabilir.").arg(rule.maximumLength);
        case TextFault::HiddenCharacter:
            return "Kontrol karakteri veya yön işareti içeremez.";
        case TextFault::InvisibleCharacter:
            return "Görünmeyen karakter içeremez.";
        case TextFault::None:
            break;
        }
        return next ? next(value) : std::nullopt;
    };
}

Field::Field(QWidget* editor, const QString& label, const QString& help, Check check)
    : editor_(editor),
      label_(new Label({}, TextStyle::Label)),
      note_(new Label({}, TextStyle::Caption)),
      check_(std::move(check)) {
    setLayout(column({label_, editor_, note_}, 4));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setFocusProxy(editor_);
    setLabel(label);
    setHelp(help);
}

void Field::setLabel(const QString& label) {
    label_->setTextOrHide(label);
    editor_->setAccessibleName(label);
}

void Field::setHelp(const QString& help) {
    help_ = help;
    updateNote();
}

void Field::setError(const QString& message) {
    if (error_ == message)
        return;
    error_ = message;
    editor_->setProperty("invalid", !message.isEmpty());
    editor_->style()->polish(editor_);
    updateNote();
}

bool Field::validate() {
    try {
        setError(check_ ? check_(value()).value_or("") : "");
    } catch (const Error& error) {
        setError(error.message());
    }
    return error_.isEmpty();
}

void Field::edited(const std::function<void()>& notify) {
    setError({});
    runGuarded(this, notify);
}

QSize Field::sizeHint() const {
    // A field grows no taller than this, so it must count the lines that its texts take at its real width.
    const QSize natural = QWidget::sizeHint();
    return {natural.width(), std::max(natural.height(), heightForWidth(width()))};
}

void Field::resizeEvent(QResizeEvent* event) {
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
}

void Field::updateNote() {
    note_->colored(error_.isEmpty() ? theme::muted : theme::danger);
    note_->setTextOrHide(error_.isEmpty() ? help_ : error_);
    editor_->setAccessibleDescription(note_->text());
}

bool validateFields(QWidget* form) {
    Field* firstInvalid = nullptr;
    for (Field* field : descendants<Field>(form)) {
        if (field->isVisibleTo(form) && field->isEnabled() && !field->validate() && !firstInvalid)
            firstInvalid = field;
    }
    if (!firstInvalid)
        return true;
    firstInvalid->setFocus();
    if (auto* area = enclosing<QScrollArea>(firstInvalid))
        area->ensureWidgetVisible(firstInvalid);
    return false;
}

} // namespace merovia::ui
