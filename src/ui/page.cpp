/*
 * Keeps screens in a stack that shows the last one, and gives a page its frame of title bar, body
 * and optional floating button. A page finds its stack by walking up its parents, so open() and
 * leave() have no effect outside one. Whether a page can go back or is nested in another depends
 * on where it sits, which the constructor cannot know, so showEvent settles it each time.
 */
#include "ui/page.h"

#include "core/logging/runtime_log_service.h"
#include "ui/cards.h"
#include "ui/focus.h"
#include "ui/notice.h"

#include <QKeyEvent>

namespace merovia::ui {
namespace {

constexpr int floatingButtonHeight = 48;

const QMargins bodyMargins(theme::pagePadding, theme::gap, theme::pagePadding, theme::gap);

QWidget* replacementView() {
    Label* message = text(
        "Bu ekran güvenli biçimde durduruldu. Ana menüye dönün veya programı yeniden açın. Hata ayrıntısı uygulama loguna yazıldı.");
    QWidget* panel = box(message->centered(), {24, 24, 24, 24});
    panel->setPalette(QPalette(theme::failedPage, theme::failedPage));
    panel->setAutoFillBackground(true);
    return panel;
}

// An exception from the factory ends here: it is logged, and push gets a replacement to show in
// place of the screen.
QWidget* buildSafely(const ScreenFactory& build) {
    try {
        return build();
    } catch (...) {
        RuntimeLogService::postError("ARAYUZ", Failure::current(), "Ekran oluşturulurken");
        return replacementView();
    }
}

} // namespace

PageStack::PageStack() {
    setLayout(column({}));
}

void PageStack::push(const ScreenFactory& build) {
    QWidget* screen = buildSafely(build);
    markAsScreen(screen);
    // top() must be asked before the new screen is recorded, since afterwards it would name that
    // one.
    if (QWidget* covered = top())
        covered->hide();
    // Recorded before it is shown, because Page::showEvent reads top and depth to decide about the
    // back button.
    screens_.push_back(screen);
    layout()->addWidget(screen);
    showTop();
}

// Takes the screen and all above it: from A, B, C, removing B leaves A. For a screen that is not
// in the stack, `first` is the end and nothing is discarded. Since discard deletes later, a page
// can remove itself from its own button.
void PageStack::remove(QWidget* screen) {
    const auto first = std::ranges::find(screens_, screen);
    std::for_each(first, screens_.end(), discard);
    screens_.erase(first, screens_.end());
    showTop();
}

void PageStack::replaceAll(const ScreenFactory& build) {
    // Removing the lowest screen empties the stack, so the new one starts at depth 1 and shows no
    // back button.
    if (!screens_.empty())
        remove(screens_.front());
    push(build);
}

void PageStack::showTop() {
    if (QWidget* screen = top()) {
        screen->show();
        takeFocus(screen);
    }
}

Page::Page(const QString& title)
    : backButton_(iconButton("Geri", "arrow_back", [this] { leave(); })),
      title_(text(title, TextStyle::Heading)),
      body_(new Slot) {
    title_->setWordWrap(false);
    // The ignored width lets a long title be squeezed below its natural size, so it does not force
    // the window wider.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    backButton_->hide();
    titleRow_ = row({backButton_, grow(title_)}, theme::smallGap + 2);
    titleBar_ = box(titleRow_, {theme::pagePadding, 0, theme::pagePadding, 0});
    titleBar_->setFixedHeight(theme::titleBarHeight);
    setLayout(column({titleBar_, grow(body_)}, 0));
}

void Page::setTitle(const QString& title) {
    title_->setText(title);
}

void Page::showLogo(int size) {
    // Position 1 lies between the back button and the title.
    titleRow_->insertWidget(1, new SchoolBrandLogo(size));
}

void Page::addTitleAction(QWidget* action) {
    titleRow_->addWidget(action);
}

Button* Page::setFloatingButton(const QString& label, const QString& icon, Callback onPress) {
    floatingButton_ = filledButton(label, icon, std::move(onPress));
    // The button belongs to no layout: it is placed by hand, here and on each resize, and lies
    // above `body_` because it became a child later.
    floatingButton_->setParent(this);
    floatingButton_->show();
    placeFloatingButton();
    return floatingButton_;
}

void Page::setBody(const Item& body) {
    body_->setContent(box(body, bodyMargins));
}

void Page::setEdgeToEdgeBody(const Item& body) {
    body_->setContent(body);
}

void Page::setScrollingBody(const Items& items, int maximumWidth) {
    // The stretch takes the height that is left, so short content stays at the top.
    body_->setContent(scrolling(column({centered(column(items), maximumWidth), stretch()}), bodyMargins));
}

void Page::setStandingWarning(const QString& text) {
    if (text.isEmpty())
        return;
    auto* banner = new Banner(text, Banner::Tone::Warning);
    // The cast holds because the constructor sets a layout made by column(). Index 1 puts the
    // banner between title bar and body.
    static_cast<QBoxLayout*>(layout())->insertWidget(
        1, box(banner, {theme::pagePadding, theme::gap, theme::pagePadding, 0}));
}

void Page::open(const ScreenFactory& build) {
    if (auto* stack = enclosing<PageStack>(this))
        stack->push(build);
}

void Page::leave() {
    auto* stack = enclosing<PageStack>(this);
    // The last screen is not removed, which would leave the stack empty; the stack's handler, if
    // set, decides what happens.
    if (stack && stack->depth() > 1)
        stack->remove(this);
    else if (stack && stack->onLeaveLast_)
        stack->onLeaveLast_();
}

void Page::showEvent(QShowEvent*) {
    const auto* stack = enclosing<PageStack>(this);
    // A page nested in another is not the top of the stack, so it gets no back button.
    backButton_->setVisible(stack && stack->top() == this && stack->depth() > 1);

    // The search starts at the parent, as starting at `this` would find the page itself.
    isNested_ = enclosing<Page>(parentWidget()) != nullptr;
    title_->colored(isNested_ ? theme::ink : theme::surface);
    titleBar_->layout()->setContentsMargins(theme::pagePadding, isNested_ ? theme::gap : 0,
                                            theme::pagePadding, 0);
    setDarkBackground(titleBar_, !isNested_);
}

void Page::keyPressEvent(QKeyEvent* event) {
    // Escape goes back as it closes a dialog; a key that a field or list takes never reaches here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && backButton_->isVisible())
        return backButton_->click();
    // Without a visible back button the base class ignores Escape and it moves on to the parent,
    // so a nested page leaves it to the page around it.
    QWidget::keyPressEvent(event);
}

void Page::resizeEvent(QResizeEvent*) {
    placeFloatingButton();
}

void Page::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::page);
    if (!isNested_)
        painter.fillRect(titleBar_->geometry(), theme::secondary);
}

void Page::placeFloatingButton() {
    if (!floatingButton_)
        return;
    // Anchored to the bottom right corner, `theme::gap` further from the side than from the
    // bottom.
    const QSize size(floatingButton_->sizeHint().width() + theme::gap, floatingButtonHeight);
    const int margin = theme::pagePadding + theme::gap;
    floatingButton_->setGeometry(width() - size.width() - margin,
                                 height() - size.height() - theme::pagePadding, size.width(), size.height());
}

} // namespace merovia::ui
