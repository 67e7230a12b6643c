#include "ui/choice_fields.h"

#include "base/timestamp.h"

#include <QComboBox>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace merovia::ui {
namespace {

constexpr int checkBoxSize = 22;

/// Scrolling a form must not change the value that happens to pass under the pointer.
template <typename Editor>
class IgnoringWheel : public Editor {
public:
    template <typename... Arguments>
    explicit IgnoringWheel(Arguments... arguments) : Editor(arguments...) {
        this->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

class DropDown : public IgnoringWheel<QComboBox> {
public:
    DropDown() {
        setProperty("field", true);
        setFixedHeight(theme::controlHeight);
        setItemDelegate(new QStyledItemDelegate(this));
        setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(12);
        setMaxVisibleItems(12);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QComboBox::paintEvent(event);
        QPainter painter(this);
        paintIcon(painter, QRect(width() - 30, 0, theme::iconSize, height()), "expand_more", theme::muted);
    }
};

} // namespace

ChoiceField::ChoiceField(const Options& options)
    : Field(new DropDown, options.label, options.help, options.check) {
    comboBox()->setPlaceholderText(options.hint);
    setChoices(options.choices);
    setValue(options.value);
    connect(comboBox(), &QComboBox::activated, this, [this, onChange = options.onChange] {
        edited([&] {
            if (onChange)
                onChange(value());
        });
    });
}

QString ChoiceField::value() const {
    return comboBox()->currentData().toString();
}

void ChoiceField::setValue(const QString& key) {
    comboBox()->setCurrentIndex(comboBox()->findData(key));
}

void ChoiceField::setChoices(const Vocabulary& choices) {
    const QString chosen = value();
    comboBox()->clear();
    for (const Term& term : choices)
        comboBox()->addItem(term.label, term.key);
    setValue(chosen);
}

QComboBox* ChoiceField::comboBox() const {
    return static_cast<QComboBox*>(editor());
}

ChoiceBar::ChoiceBar(const Vocabulary& choices, const QString& value, KeyHandler onChange) {
    Items pills;
    for (const Term& term : choices) {
        Button* pill = outlinedButton(term.label, {}, [this, key = term.key, onChange] {
            setValue(key);
            onChange(key);
        });
        buttons_.emplace_back(term.key, pill);
        pills.push_back(pill);
    }
    setLayout(wrap(pills, theme::smallGap));
    setValue(value);
}

void ChoiceBar::setValue(const QString& key) {
    value_ = key;
    for (const auto& [buttonKey, button] : buttons_) {
        button->setKind(buttonKey == key ? ButtonKind::Filled : ButtonKind::Outlined);
        button->colored(buttonKey == key ? theme::primary : theme::muted);
    }
}

void ChoiceBar::setLabel(const QString& key, const QString& label) {
    for (const auto& [buttonKey, button] : buttons_) {
        if (buttonKey == key)
            button->setText(label);
    }
}

DateField::DateField(const Options& options)
    : Field(outlinedButton({}, "event", {}), options.label, options.help, {}) {
    setDate(options.date);
    connect(static_cast<Button*>(editor()), &QAbstractButton::clicked, this, [this, options] {
        pickDate(this, date_, options.range, [this, onChange = options.onChange](QDate picked) {
            setDate(picked);
            if (onChange)
                onChange(picked);
        });
    });
}

QString DateField::value() const {
    return isoDate(date_);
}

void DateField::setDate(QDate date) {
    date_ = date;
    static_cast<Button*>(editor())->setText(displayDate(date));
}

SliderField::SliderField(const Options& options)
    : Field(new IgnoringWheel<QSlider>(Qt::Horizontal), {}, options.help, {}), options_(options) {
    slider()->setRange(0, (options.maximum - options.minimum) / options.step);
    slider()->setPageStep(1);
    setNumber(options.value);
    connect(slider(), &QSlider::valueChanged, this, [this] {
        setLabel(options_.label(number()));
        edited([this] {
            if (options_.onChange)
                options_.onChange(number());
        });
    });
}

int SliderField::number() const {
    return options_.minimum + slider()->value() * options_.step;
}

void SliderField::setNumber(int number) {
    const QSignalBlocker notByTheUser(slider());
    slider()->setValue(qRound(static_cast<double>(number - options_.minimum) / options_.step));
    setLabel(options_.label(this->number()));
}

QSlider* SliderField::slider() const {
    return static_cast<QSlider*>(editor());
}

Toggle::Toggle(const Options& options)
    : Pressable([this, onChange = options.onChange] {
          if (onChange)
              onChange(isChecked());
      }),
      look_(options.look),
      help_(new Label({}, TextStyle::Caption)) {
    setText(options.label);
    setCheckable(true);
    setChecked(options.value);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    const bool isSwitch = look_ == Look::Switch;
    setLayout(column({ui::text(options.label, isSwitch ? TextStyle::Strong : TextStyle::Body), help_}, 2));
    layout()->setContentsMargins(isSwitch ? QMargins(0, 6, switchSize.width() + 2 * theme::gap, 6)
                                          : QMargins(checkBoxSize + theme::gap, 6, 0, 6));
    setHelp(options.help);
}

void Toggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect mark = centeredSquare({2, 0, checkBoxSize, height()}, checkBoxSize);
    if (look_ == Look::CheckBox) {
        const QColor color = isChecked() && isEnabled() ? theme::primary
                             : isEnabled()              ? theme::disabled
                                                        : theme::divider;
        paintIcon(painter, mark, isChecked() ? "check_box" : "check_box_outline_blank", color);
    } else {
        mark = {QPoint(width() - switchSize.width() - 3, (height() - switchSize.height()) / 2), switchSize};
        paintSwitch(painter, mark, isChecked(), isEnabled());
    }
    if (state().focused)
        paintBox(painter, mark.adjusted(-2, -2, 2, 2), look_ == Look::Switch ? 13 : 6, {}, theme::navy, 2);
}

} // namespace merovia::ui
