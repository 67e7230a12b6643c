#include "ui/buttons.h"

#include "ui/task.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace merovia::ui {
namespace {

constexpr const char* darkProperty = "darkBackground";
constexpr int iconSlot = 24;

bool isCompact(int height) {
    return height < theme::controlHeight;
}

bool isSwitch(ButtonKind kind) {
    return kind == ButtonKind::SwitchOn || kind == ButtonKind::SwitchOff;
}

QFont labelFont(int height) {
    return theme::font(isCompact(height) ? 13 : 14, QFont::DemiBold);
}

int labelWidth(const QString& label, int height) {
    // Lists ask this for every row, and their rows repeat a handful of labels.
    static QHash<std::pair<QString, bool>, int> known;
    if (known.size() > 1000)
        known.clear();
    int& width = known[{label, isCompact(height)}];
    if (width == 0)
        width = QFontMetrics(labelFont(height)).horizontalAdvance(label);
    return width;
}

QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

bool standsOnDark(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const QVariant mark = widget->property(darkProperty); mark.isValid())
            return mark.toBool();
    }
    return false;
}

/// Paints destructive entries in their own colour, which a style sheet cannot do for one entry.
class Menu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void paintEvent(QPaintEvent* event) override {
        QMenu::paintEvent(event);
        QPainter painter(this);
        for (QAction* action : actions()) {
            if (action->isSeparator())
                continue;
            const auto face = action->data().value<QStringList>();
            const QColor color = action->property("destructive").toBool() ? theme::danger : theme::ink;
            const QRect area = actionGeometry(action);
            painter.fillRect(area, theme::surface);
            if (action == activeAction())
                paintBox(painter, area, 6, theme::page);
            paintIcon(painter, QRect(area.x() + 10, area.y(), 18, area.height()), face.value(0), color);
            paintLine(painter, area.adjusted(38, 0, 0, 0), face.value(1), font(), color);
        }
    }
};

} // namespace

int ButtonFace::width(int height) const {
    if (kind == ButtonKind::Icon)
        return height;
    if (isSwitch(kind))
        return switchSize.width() + theme::gap;
    const int padding = isCompact(height) || kind == ButtonKind::Text ? 12 : 16;
    return labelWidth(label, height) + (icon.isEmpty() ? 0 : iconSlot) + 2 * padding;
}

void ButtonFace::paint(QPainter& painter, const QRect& area, const State& state) const {
    const bool isLive = state.enabled && !state.busy;
    const bool isLight = color == theme::surface;
    const int emphasis = !isLive ? 0 : state.pressed ? 2 : state.hovered ? 1 : 0;
    QColor content = isLive ? color : isLight ? withAlpha(color, 140) : theme::disabled;

    const int radius = area.height() > 44 ? theme::cardRadius : theme::controlRadius;
    if (kind == ButtonKind::Filled) {
        paintBox(painter, area, radius, isLive ? color.darker(100 + 12 * emphasis) : theme::divider);
        content = !isLive ? theme::muted : isLight ? theme::primary : theme::surface;
    } else if (kind == ButtonKind::Outlined && !isLight) {
        paintBox(painter, area, radius, theme::tint(color, 0.07 * emphasis),
                 isLive ? theme::outline : theme::divider);
    } else {
        const int resting = kind == ButtonKind::Tonal ? 28 : 0;
        paintBox(painter, area, radius, withAlpha(content, resting + 22 * emphasis),
                 kind == ButtonKind::Outlined ? withAlpha(content, 130) : QColor());
    }
    if (state.focused)
        paintBox(painter, area, radius, {}, isLight ? theme::surface : theme::navy, 2);

    if (isSwitch(kind)) {
        QRect track(QPoint(), switchSize);
        track.moveCenter(area.center());
        paintSwitch(painter, track, kind == ButtonKind::SwitchOn, isLive);
        return;
    }

    const int textWidth = kind == ButtonKind::Icon ? 0 : labelWidth(label, area.height());
    const int iconWidth = icon.isEmpty() && !state.busy ? 0 : iconSlot;
    const int left = area.x() + std::max(4, (area.width() - textWidth - iconWidth) / 2);
    const QRect iconArea = kind == ButtonKind::Icon
                               ? centeredSquare(area, 22)
                               : centeredSquare({left - 3, area.y(), iconSlot, area.height()}, 18);
    state.busy ? paintSpinner(painter, iconArea, content) : paintIcon(painter, iconArea, icon, content);
    if (kind != ButtonKind::Icon)
        paintLine(painter, area.adjusted(left + iconWidth - area.x(), 0, -4, 0), label,
                  labelFont(area.height()), content);
}

Pressable::Pressable(Callback onPress) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this, onPress = std::move(onPress)] {
        if (!isBusy_)
            runGuarded(this, onPress);
    });
}

void Pressable::setBusy(bool busy, const QString& busyLabel) {
    isBusy_ = busy;
    busyLabel_ = busyLabel;
    updateGeometry();
    update();
}

ButtonFace::State Pressable::state() const {
    return {.enabled = isEnabled(),
            .hovered = underMouse(),
            .pressed = isDown(),
            .focused = hasFocus() && wasReachedByKeyboard_,
            .busy = isBusy_};
}

void Pressable::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        QAbstractButton::keyPressEvent(event);
    else if (!event->isAutoRepeat())
        click();
}

void Pressable::focusInEvent(QFocusEvent* event) {
    wasReachedByKeyboard_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

Button::Button(const ButtonFace& face, Callback onPress) : Pressable(std::move(onPress)), face_(face) {
    setSizePolicy(face.kind == ButtonKind::Icon ? QSizePolicy::Fixed : QSizePolicy::Minimum,
                  QSizePolicy::Fixed);
    if (face.kind == ButtonKind::Icon) {
        setToolTip(plainToolTip(face.label));
        setAccessibleName(face.label);
    } else {
        setText(face.label);
    }
}

Button* Button::colored(const QColor& color) {
    face_.color = color;
    update();
    return this;
}

void Button::setKind(ButtonKind kind) {
    face_.kind = kind;
    updateGeometry();
    update();
}

void Button::setIconName(const QString& icon) {
    face_.icon = icon;
    updateGeometry();
    update();
}

QSize Button::sizeHint() const {
    const int spinnerWidth = isBusy() && face_.icon.isEmpty() ? iconSlot : 0;
    return {currentFace().width(theme::controlHeight) + spinnerWidth, theme::controlHeight};
}

void Button::paintEvent(QPaintEvent*) {
    ButtonFace face = currentFace();
    if (standsOnDark(this) && (face.color == theme::primary || face.color == theme::muted))
        face.color = theme::surface;
    QPainter painter(this);
    face.paint(painter, rect(), state());
    if (isBusy())
        animate(this);
}

ButtonFace Button::currentFace() const {
    ButtonFace face = face_;
    face.label = shownLabel();
    return face;
}

Button* filledButton(const QString& label, const QString& icon, Callback onPress) {
    return new Button({ButtonKind::Filled, label, icon}, std::move(onPress));
}

Button* tonalButton(const QString& label, const QString& icon, Callback onPress) {
    return new Button({ButtonKind::Tonal, label, icon}, std::move(onPress));
}

Button* outlinedButton(const QString& label, const QString& icon, Callback onPress) {
    return new Button({ButtonKind::Outlined, label, icon}, std::move(onPress));
}

Button* textButton(const QString& label, const QString& icon, Callback onPress) {
    return new Button({ButtonKind::Text, label, icon}, std::move(onPress));
}

Button* iconButton(const QString& tooltip, const QString& icon, Callback onPress) {
    return new Button({ButtonKind::Icon, tooltip, icon, theme::muted}, std::move(onPress));
}

void showMenu(QWidget* owner, const QPoint& globalCorner, const std::vector<MenuEntry>& entries) {
    auto* menu = new Menu(owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuEntry& entry : entries) {
        if (entry.isDestructive && !menu->isEmpty())
            menu->addSeparator();
        QAction* action = menu->addAction(icon(entry.icon), QString(entry.label).replace('&', "&&"));
        action->setData(QStringList{entry.icon, entry.label});
        action->setProperty("destructive", entry.isDestructive);
        QObject::connect(action, &QAction::triggered, owner,
                         [owner, choose = entry.onChoose] { runGuarded(owner, choose); });
    }
    menu->popup(globalCorner - QPoint(menu->sizeHint().width(), 0));
}

Button* menuButton(const QString& tooltip, const QString& icon, std::vector<MenuEntry> entries) {
    Button* button = iconButton(tooltip, icon, {});
    QObject::connect(button, &QAbstractButton::clicked, button, [button, entries = std::move(entries)] {
        showMenu(button, button->mapToGlobal(button->rect().bottomRight()), entries);
    });
    return button;
}

void setDarkBackground(QWidget* widget, bool isDark) {
    widget->setProperty(darkProperty, isDark);
}

} // namespace merovia::ui
