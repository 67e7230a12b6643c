#pragma once

#include "base/text.h"
#include "ui/labels.h"
#include "ui/layout.h"

#include <functional>

namespace merovia::ui {

/// Answers what is wrong with a value, or none. An Error that it throws counts as its answer.
using Check = std::function<OptionalText(const QString& value)>;

/// Refuses a blank value with that message.
Check required(const QString& message);

/// Refuses a value that breaks the rule, as the server refuses it from other PCs, then asks `next`. A pasted
/// text is where a control character or a reordering mark comes from.
Check fitting(TextRule rule, Check next = {});

/// An editor with its label above it, and its help or what is wrong with it below.
class Field : public QWidget {
public:
    QString label() const { return label_->text(); }
    void setLabel(const QString& label);
    void setHelp(const QString& help);

    /// Shown in place of the help until the value is edited. An empty text clears it.
    void setError(const QString& message);
    const QString& error() const { return error_; }

    /// Runs the field's check and shows the outcome.
    bool validate();

    virtual QString value() const = 0;
    QWidget* editor() const { return editor_; }

    QSize sizeHint() const override;

protected:
    Field(QWidget* editor, const QString& label, const QString& help, Check check);

    /// Tells the screen that the user changed the value.
    void edited(const std::function<void()>& notify);

    void resizeEvent(QResizeEvent* event) override;

private:
    void updateNote();

    QWidget* editor_;
    Label* label_;
    Label* note_;
    QString help_;
    QString error_;
    Check check_;
};

/// Checks every shown and enabled field inside `form` and moves the keyboard to the first that fails.
bool validateFields(QWidget* form);

} // namespace merovia::ui
