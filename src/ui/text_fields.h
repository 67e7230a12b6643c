#pragma once

#include "core/runtime/background.h"
#include "ui/field.h"

class QLineEdit;
class QPlainTextEdit;

namespace merovia::ui {

/// Turns what was typed or pasted into what the field keeps.
using InputFilter = std::function<QString(const QString& typed)>;

using TextHandler = std::function<void(const QString& value)>;

/// Keeps the characters of a regular expression's class, such as "0-9,.".
InputFilter allowOnly(const QString& characterClass);

enum class Secrecy {
    None,
    Hidden,     ///< shown as dots
    Revealable, ///< shown as dots, with an eye that shows it
};

/// One line of text.
class TextField : public Field {
public:
    struct Options {
        QString label;
        QString value;
        QString hint; ///< inside the empty field
        QString help; ///< below the field
        QString icon;
        QString suffix; ///< a unit at the right, such as "TL"
        int maximumLength = 0;
        Secrecy secrecy = Secrecy::None;
        InputFilter filter;
        Check check;
        TextHandler onChange; ///< by the user, not by setValue
        Callback onSubmit;    ///< Enter; without it, Enter goes on to the dialog's default button
    };

    explicit TextField(const Options& options);

    QString value() const override;
    QString trimmed() const { return value().trimmed(); }
    void setValue(const QString& value);
    QLineEdit* lineEdit() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFilter(const InputFilter& filter);
    void addSuffix(const QString& suffix);
    void addRevealButton();

    Callback onSubmit_;
};

/// A text field for four digits, shown as dots unless `options` says otherwise.
TextField* pinField(TextField::Options options);

/// A text field that shapes a Turkish phone number as it is typed.
TextField* phoneField(TextField::Options options);

/// A text field for an amount in lira. Without a check of its own it refuses what parseMoney cannot read.
TextField* moneyField(TextField::Options options);

/// Several lines of text.
class TextArea : public Field {
public:
    struct Options {
        QString label;
        QString value;
        QString hint;
        QString help;
        int lines = 3;
        int maximumLength = 0;
        Check check;
        TextHandler onChange;
    };

    explicit TextArea(const Options& options);

    QString value() const override;
    void setValue(const QString& value);
    QPlainTextEdit* textEdit() const;
};

/// The field above a list. It has no label line; while it holds text it carries a button that clears it.
class SearchField : public TextField {
public:
    SearchField(const QString& label, const QString& hint, TextHandler onSearch);
};

} // namespace merovia::ui
