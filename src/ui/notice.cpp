/*
 * Lays a message bar over the bottom of a window, as a child that no layout manages. The functions
 * that show a notice all pass through replaceNotice, which discards the earlier bar and ties the
 * new one to the screen of its owner. That screen is found through a property on the owner or one
 * of its parents. The bar then follows the window through an event filter until a timer, a click
 * or the end of the screen removes it.
 */
#include "ui/notice.h"

#include "ui/buttons.h"
#include "ui/labels.h"
#include "ui/layout.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

namespace merovia::ui {
namespace {

constexpr const char* screenProperty = "screen";
constexpr int widestNotice = 720;
constexpr int bottomMargin = 24;

// The property holds a pointer and not a mark, so an overlay can name a screen that is not among
// its parents. Where no parent names one, the window itself counts as the screen.
QWidget* screenOf(QWidget* widget) {
    for (QWidget* candidate = widget; candidate; candidate = candidate->parentWidget()) {
        if (auto* screen = candidate->property(screenProperty).value<QWidget*>())
            return screen;
    }
    return widget->window();
}

class NoticeBar : public QWidget {
public:
    NoticeBar(QWidget* window, const QString& message, const QString& icon, const QColor& color)
        : QWidget(window), color_(color) {
        label_ = text(message)->colored(theme::surface);
        setLayout(row({new IconView(icon, theme::surface), grow(label_)}));
        layout()->setContentsMargins(16, 13, 20, 13);
        // No layout moves the bar, so it watches the window for resizes. Qt drops the filter when
        // the bar is destroyed.
        window->installEventFilter(this);
        place();
        show();
    }

    QString message() const { return label_->text(); }

    void offerCopy(const QString& value) {
        label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setDarkBackground(this);
        // discard deletes only once control is back in the event loop, so the button whose click
        // runs this outlives its own handler.
        const auto copy = [this, value] {
            QGuiApplication::clipboard()->setText(value);
            discard(this);
        };
        for (Button* button : {outlinedButton("Kopyala", "content_copy", copy),
                               iconButton("Kapat", "close", [this] { discard(this); })}) {
            layout()->addWidget(button);
            // The bar is already on screen by now, and a layout gives hidden widgets no room, so
            // the buttons must be shown before place() measures.
            button->show();
        }
        layout()->setContentsMargins(16, 8, 8, 8);
        place();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            place();
        // A dialog opened after the notice would cover it, and with it the reason why the last one failed.
        if (event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, this, [this] { raise(); });
        // The window must still handle its own events.
        return false;
    }

    void mousePressEvent(QMouseEvent*) override { discard(this); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintBox(painter, rect(), theme::cardRadius, color_);
    }

private:
    // Width comes first, because a message that wraps gets its height from it. In a window of 1000
    // by 600, a bar of 300 by 50 lands at x = (1000 - 300) / 2 = 350 and y = 600 - 50 - 24 = 526.
    void place() {
        const QSize room = parentWidget()->size();
        const int width = std::min({sizeHint().width(), widestNotice, room.width() - 2 * theme::pagePadding});
        const int height = heightForWidth(width);
        setGeometry((room.width() - width) / 2, room.height() - height - bottomMargin, width, height);
    }

    QColor color_;
    Label* label_;
};

void discardNotices(QWidget* window) {
    for (NoticeBar* earlier : descendants<NoticeBar>(window))
        discard(earlier);
}

NoticeBar* replaceNotice(QWidget* owner, const QString& text, const QString& icon, const QColor& color) {
    discardNotices(owner->window());
    auto* bar = new NoticeBar(owner->window(), text, icon, color);
    // The bar is a child of the window and not of the screen, so the end of the screen has to be
    // passed on to it.
    QObject::connect(screenOf(owner), &QObject::destroyed, bar, &QObject::deleteLater);
    return bar;
}

void show(QWidget* owner, const QString& text, std::chrono::milliseconds duration, const QString& icon,
          const QColor& color) {
    NoticeBar* bar = replaceNotice(owner, text, icon, color);
    // The bar is the timer's context, so nothing fires for one that has been replaced and deleted
    // before its time.
    QTimer::singleShot(duration, bar, [bar] { discard(bar); });
}

} // namespace

void showNotice(QWidget* owner, const QString& text, std::chrono::milliseconds duration) {
    show(owner, text, duration, "info", theme::navy);
}

void showSuccess(QWidget* owner, const QString& text, std::chrono::milliseconds duration) {
    show(owner, text, duration, "check_circle", theme::success);
}

void showWarning(QWidget* owner, const QString& text, const QColor& color) {
    show(owner, text, periods().notice, "warning", color);
}

void showFailure(QWidget* owner, const QString& text, std::chrono::milliseconds duration) {
    show(owner, text, duration, "error", theme::danger);
}

void showLastingNotice(QWidget* owner, const QString& text, const QString& value) {
    replaceNotice(owner, text, "check_circle", theme::success)->offerCopy(value);
}

void copyToClipboard(QWidget* owner, const QString& value, const QString& confirmation) {
    QGuiApplication::clipboard()->setText(value);
    showSuccess(owner, confirmation);
}

void markAsScreen(QWidget* screen) {
    screen->setProperty(screenProperty, QVariant::fromValue(screen));
}

void attachToScreenOf(QWidget* overlay, QWidget* owner) {
    // The screen is looked up once, at this call, so `owner` must already sit inside its screen.
    overlay->setProperty(screenProperty, QVariant::fromValue(screenOf(owner)));
}

void dismissNotices(QWidget* owner) {
    discardNotices(owner->window());
}

QString currentNotice(const QWidget* window) {
    for (const NoticeBar* bar : descendants<NoticeBar>(window)) {
        // A discarded bar remains a hidden child of the window until the event loop deletes it,
        // and must not count as the current notice.
        if (!bar->isHidden())
            return bar->message();
    }
    return {};
}

} // namespace merovia::ui
