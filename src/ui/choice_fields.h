#pragma once

#include "base/vocabulary.h"
#include "ui/dialog.h"
#include "ui/field.h"

class QComboBox;
class QSlider;

namespace merovia::ui {

using KeyHandler = std::function<void(const QString& key)>;

/// One of a vocabulary, from a drop-down list. Its value is the chosen key, empty while nothing is chosen.
class ChoiceField : public Field {
public:
    struct Options {
        QString label;
        Vocabulary choices;
        QString value;
        QString hint;
        QString help;
        Check check;
        KeyHandler onChange; ///< by the user, not by setValue
    };

    explicit ChoiceField(const Options& options);

    QString value() const override;
    void setValue(const QString& key);

    /// The chosen key stays chosen if it is among the new choices.
    void setChoices(const Vocabulary& choices);

    QComboBox* comboBox() const;
};

/// One of a few, as a row of pills: a filter above a list, or the tabs of a page.
class ChoiceBar : public QWidget {
public:
    ChoiceBar(const Vocabulary& choices, const QString& value, KeyHandler onChange);

    const QString& value() const { return value_; }
    void setValue(const QString& key);
    void setLabel(const QString& key, const QString& label);

private:
    QString value_;
    std::vector<std::pair<QString, Button*>> buttons_;
};

/// A day, chosen from a calendar. Its value is the day's ISO text.
class DateField : public Field {
public:
    struct Options {
        QString label;
        QDate date;
        DateRange range;
        QString help;
        std::function<void(QDate)> onChange;
    };

    explicit DateField(const Options& options);

    QString value() const override;
    QDate date() const { return date_; }
    void setDate(QDate date);

private:
    QDate date_;
};

/// A whole number on a slider, whose label tells the value.
class SliderField : public Field {
public:
    struct Options {
        std::function<QString(int value)> label;
        int minimum = 0;
        int maximum = 100;
        int step = 1;
        int value = 0;
        QString help;
        std::function<void(int)> onChange;
    };

    explicit SliderField(const Options& options);

    QString value() const override { return QString::number(number()); }
    int number() const;
    void setNumber(int number);

private:
    QSlider* slider() const;

    Options options_;
};

/// On or off, with a label and perhaps a line of explanation. Read it with `isChecked`.
class Toggle : public Pressable {
public:
    enum class Look { Switch, CheckBox };

    struct Options {
        QString label;
        QString help;
        bool value = false;
        Look look = Look::Switch;
        std::function<void(bool)> onChange; ///< by the user, not by setChecked
    };

    explicit Toggle(const Options& options);

    void setHelp(const QString& help) { help_->setTextOrHide(help); }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Look look_;
    Label* help_;
};

} // namespace merovia::ui
