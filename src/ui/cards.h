#pragma once

#include "ui/buttons.h"
#include "ui/labels.h"
#include "ui/layout.h"

namespace merovia::ui {

/// A rounded surface, white unless told otherwise.
class Card : public QWidget {
public:
    explicit Card(const Item& content, int padding = theme::cardPadding);

    /// Answers the card itself. An invalid border colour leaves the border out.
    Card* colored(const QColor& fill, const QColor& border = {});

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fill_ = theme::surface;
    QColor border_ = theme::divider;
};

inline Card* card(const Items& items) {
    return new Card(column(items));
}

struct SectionHeading {
    QString icon;
    QString title;
    QString subtitle;
    QColor color = theme::primary;
};

/// A badge, a title and perhaps a line below it.
QBoxLayout* headingRow(const SectionHeading& heading);

/// A card that begins with a heading.
Card* section(const SectionHeading& heading, const Items& items);

/// A tinted strip with a hint, a warning or an outcome. It is hidden while its text is empty.
class Banner : public Card {
public:
    enum class Tone { Info, Success, Warning, Danger };

    explicit Banner(const QString& text = {}, Tone tone = Tone::Info);

    void setMessage(const QString& text, Tone tone);
    void clear() { setMessage({}, Tone::Info); }

private:
    Banner(IconView* icon, Label* label);

    IconView* icon_;
    Label* label_;
};

/// One figure with its name.
class StatTile : public Card {
public:
    struct Content {
        QString icon;
        QString title;
        QString value;
        QColor color = theme::primary;
    };

    explicit StatTile(const Content& content);

    void setValue(const QString& value) { value_->setText(value); }

private:
    StatTile(const Content& content, Label* value);

    Label* value_;
};

/// A card that leads somewhere.
class ActionTile : public Pressable {
public:
    ActionTile(const SectionHeading& heading, Callback onPress);

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

/// A name at the left and its value, which can be copied, at the right.
QBoxLayout* detailRow(const QString& name, const QString& value, int nameWidth = 190);

/// What stands in the middle of an area that has nothing to show.
class Placeholder : public QWidget {
public:
    explicit Placeholder(const QString& icon = {}, const QString& text = {});

    void setMessage(const QString& icon, const QString& text, const QColor& color = theme::muted);

    /// Adds a button below the text.
    void addButton(Button* button);

private:
    IconView* icon_;
    Label* label_;
    QBoxLayout* buttons_;
};

} // namespace merovia::ui
