#pragma once

#include "core/runtime/background.h"
#include "ui/painting.h"

#include <QAbstractButton>

namespace merovia::ui {

enum class ButtonKind {
    Filled,   ///< the one main action of a screen or dialog
    Tonal,    ///< an action that matters, beside the main one
    Outlined, ///< any other action
    Text,     ///< a way out, or a quiet extra
    Icon,     ///< the icon alone; the label is its tooltip and accessible name
    SwitchOn, ///< a switch on a row of a list; the label is its tooltip
    SwitchOff,
};

/// How a button looks. Lists paint it too, for the buttons of their rows.
struct ButtonFace {
    struct State {
        bool enabled = true;
        bool hovered = false;
        bool pressed = false;
        bool focused = false;
        bool busy = false;
    };

    ButtonKind kind = ButtonKind::Outlined;
    QString label;
    QString icon;
    QColor color = theme::primary;

    int width(int height) const;
    void paint(QPainter& painter, const QRect& area, const State& state) const;
};

/// Something that is pressed by mouse, Space or Enter. What its action throws is logged and shown.
class Pressable : public QAbstractButton {
public:
    explicit Pressable(Callback onPress);

    /// A busy button ignores presses but keeps the keyboard focus. ui::Task sets and clears this.
    void setBusy(bool busy, const QString& busyLabel = {});
    bool isBusy() const { return isBusy_; }

protected:
    ButtonFace::State state() const;
    QString shownLabel() const { return isBusy_ && !busyLabel_.isEmpty() ? busyLabel_ : text(); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool isBusy_ = false;
    bool wasReachedByKeyboard_ = false;
    QString busyLabel_;
};

class Button : public Pressable {
public:
    Button(const ButtonFace& face, Callback onPress);

    /// Answers the button itself, so that it can be finished where it is declared.
    Button* colored(const QColor& color);

    void setKind(ButtonKind kind);
    void setIconName(const QString& icon);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ButtonFace currentFace() const;

    ButtonFace face_;
};

// An empty icon name leaves the icon out.
Button* filledButton(const QString& label, const QString& icon, Callback onPress);
Button* tonalButton(const QString& label, const QString& icon, Callback onPress);
Button* outlinedButton(const QString& label, const QString& icon, Callback onPress);
Button* textButton(const QString& label, const QString& icon, Callback onPress);
Button* iconButton(const QString& tooltip, const QString& icon, Callback onPress);

struct MenuEntry {
    QString label;
    QString icon;
    Callback onChoose;
    bool isDestructive = false; ///< red, below a divider
};

/// Opens a menu whose top right corner is at that screen position.
void showMenu(QWidget* owner, const QPoint& globalCorner, const std::vector<MenuEntry>& entries);

Button* menuButton(const QString& tooltip, const QString& icon, std::vector<MenuEntry> entries);

/// Marks a widget as dark, so that the buttons on it turn white.
void setDarkBackground(QWidget* widget, bool isDark = true);

} // namespace merovia::ui
