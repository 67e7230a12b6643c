#include "ui/dialog.h"

#include "ui/focus.h"
#include "ui/notice.h"
#include "ui/task.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTextCharFormat>
#include <QToolButton>

namespace merovia::ui {
namespace {

constexpr int padding = 24;
constexpr int cardRadius = 16;

QCalendarWidget* calendar(QDate initial, const DateRange& range) {
    auto* widget = new QCalendarWidget;
    widget->setFirstDayOfWeek(Qt::Monday);
    widget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    widget->setDateRange(range.first, range.last);
    widget->setSelectedDate(initial);
    widget->setMinimumHeight(300);

    QTextCharFormat weekend;
    weekend.setForeground(theme::muted);
    widget->setWeekdayTextFormat(Qt::Saturday, weekend);
    widget->setWeekdayTextFormat(Qt::Sunday, weekend);

    const auto restyle = [widget](const char* name, const char* iconName, const char* accessibleName) {
        if (auto* arrow = widget->findChild<QToolButton*>(name)) {
            arrow->setIcon(icon(iconName));
            arrow->setAccessibleName(accessibleName);
        }
    };
    restyle("qt_calendar_prevmonth", "chevron_left", "Önceki ay");
    restyle("qt_calendar_nextmonth", "chevron_right", "Sonraki ay");
    return widget;
}

} // namespace

Dialog::Dialog(QWidget* owner, const QString& title, int width)
    : QWidget(owner),
      owner_(owner),
      cardWidth_(width),
      title_(text(title, TextStyle::Heading)),
      content_(new Slot),
      buttons_(row({stretch()}, theme::smallGap + 2)) {
    hide();
    scrollArea_ =
        static_cast<QScrollArea*>(scrolling(column({content_, stretch()}, 0), {padding, 2, padding, 2}));
    scrollArea_->widget()->installEventFilter(this);
    card_ = box(column({
        box(title_, {padding, padding - 2, padding, 0}),
        grow(scrollArea_),
        box(buttons_, {padding, theme::smallGap, padding, padding - 4}),
    }));
    card_->setParent(this);
    card_->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // At once, not later: a result handed to the dialog in between would call back into the dead owner.
    connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

void Dialog::setTitle(const QString& title) {
    title_->setText(title);
}

void Dialog::setContent(const Items& items) {
    content_->setContent(column(items));
}

Button* Dialog::addCancelButton(const QString& label) {
    return addButton(textButton(label, {}, [this] { dismiss(); }));
}

Button* Dialog::addDefaultButton(const QString& label, const QString& icon, Callback onPress) {
    defaultButton_ = addButton(filledButton(label, icon, std::move(onPress)));
    return defaultButton_;
}

Button* Dialog::addButton(Button* button) {
    buttons_->addWidget(button);
    return button;
}

void Dialog::open() {
    QWidget* window = owner_->window();
    earlierFocus_ = window->focusWidget();
    attachToScreenOf(this, owner_);
    markAsModal(this);
    setParent(window);
    window->installEventFilter(this);
    setGeometry(window->rect());
    show();
    raise();
    placeCard();
    takeFocus(this);
}

void Dialog::finish() {
    const bool hadFocus = isAncestorOf(window()->focusWidget());
    discard(this);
    if (hadFocus && earlierFocus_ && earlierFocus_->isVisible())
        earlierFocus_->setFocus(Qt::OtherFocusReason);
}

void Dialog::dismiss() {
    if (isHidden() || std::ranges::any_of(descendants<Pressable>(this), &Pressable::isBusy))
        return;
    finish();
    if (owner_)
        runGuarded(owner_, onDismissed_);
}

bool Dialog::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        placeCard();
    return QWidget::event(event);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeCard();
    } else if (watched != parentWidget() && event->type() == QEvent::LayoutRequest) {
        QMetaObject::invokeMethod(this, &Dialog::placeCard, Qt::QueuedConnection);
    }
    return false;
}

bool Dialog::focusNextPrevChild(bool forward) {
    if (isHidden())
        return false;
    const QWidgetList stops = tabStops(this);
    if (stops.isEmpty())
        return true;
    const qsizetype current = stops.indexOf(focusWidget());
    const qsizetype next = forward ? current + 1 : std::max<qsizetype>(current, 0) - 1 + stops.size();
    stops[next % stops.size()]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape && isDismissedByEscape_)
        dismiss();
    else if (isEnter && defaultButton_ && !event->isAutoRepeat() && !isHidden())
        defaultButton_->click();
}

void Dialog::mousePressEvent(QMouseEvent* event) {
    if (isDismissedByOutsideClick_ && !card_->geometry().contains(event->pos()))
        dismiss();
}

void Dialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::scrim);
    paintBox(painter, card_->geometry(), cardRadius, theme::surface);
}

void Dialog::placeCard() {
    const QSize room =
        size().shrunkBy({theme::pagePadding, theme::pagePadding, theme::pagePadding, theme::pagePadding});
    const int width = std::min(std::max(cardWidth_, card_->minimumSizeHint().width()), room.width());
    const auto heightOf = [width](const QWidget* part) {
        return part->hasHeightForWidth() ? part->heightForWidth(width) : part->sizeHint().height();
    };
    const int frame = heightOf(title_->parentWidget()) + heightOf(buttons_->parentWidget()) + 2 * theme::gap;
    const int height = std::min(frame + heightOf(scrollArea_->widget()), room.height());
    scrollArea_->setMinimumHeight(1);
    card_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    update();
}

void confirm(QWidget* owner, const Question& question, Callback onYes) {
    auto* dialog = new Dialog(owner, question.title);
    dialog->setContent({text(question.text)});
    Button* no = dialog->addCancelButton(question.cancelLabel);
    Button* yes = dialog->addDefaultButton(question.confirmLabel, {}, [dialog, onYes = std::move(onYes)] {
        dialog->finish();
        onYes();
    });
    dialog->open();
    if (question.isDestructive) {
        yes->colored(theme::danger);
        no->setFocus(Qt::TabFocusReason);
    }
}

void inform(QWidget* owner, const QString& title, const QString& message, const QString& closeLabel) {
    auto* dialog = new Dialog(owner, title);
    dialog->setContent({new SelectableText(message)});
    dialog->addDefaultButton(closeLabel, {}, [dialog] { dialog->finish(); });
    dialog->open();
}

void pickDate(QWidget* owner, QDate initial, const DateRange& range, std::function<void(QDate)> onPicked,
              const QString& title) {
    auto* dialog = new Dialog(owner, title, 420);
    QCalendarWidget* days = calendar(initial, range);
    dialog->setContent({days});
    dialog->addCancelButton();
    Button* choose = dialog->addDefaultButton("Tamam", {}, [dialog, days, onPicked = std::move(onPicked)] {
        dialog->finish();
        onPicked(days->selectedDate());
    });
    QObject::connect(days, &QCalendarWidget::activated, choose, &QAbstractButton::click);
    dialog->open();
    days->setFocus();
}

} // namespace merovia::ui
