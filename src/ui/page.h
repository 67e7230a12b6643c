#pragma once

#include "ui/buttons.h"
#include "ui/labels.h"
#include "ui/layout.h"

namespace merovia::ui {

/// Builds a screen. It is a function so that a screen which fails to build can be replaced by a panel that
/// says so.
using ScreenFactory = std::function<QWidget*()>;

/// Screens that lie on top of each other; only the newest is shown.
class PageStack : public QWidget {
public:
    PageStack();

    void push(const ScreenFactory& build);

    /// Closes that screen, with its dialogs and whatever it opened.
    void remove(QWidget* screen);

    /// Closes every screen and shows this one, with no way back.
    void replaceAll(const ScreenFactory& build);

    QWidget* top() const { return screens_.empty() ? nullptr : screens_.back(); }
    int depth() const { return static_cast<int>(screens_.size()); }

    /// What a screen that leaves while it is the only one asks for, such as the way home. Otherwise it stays.
    void setOnLeaveLast(Callback onLeaveLast) { onLeaveLast_ = std::move(onLeaveLast); }

private:
    friend class Page;

    void showTop();

    std::vector<QWidget*> screens_;
    Callback onLeaveLast_;
};

/// A screen with a title bar, a body and perhaps a floating button. The title bar is blue, except on a page
/// that lies inside another page, where it is a plain heading.
class Page : public QWidget {
public:
    explicit Page(const QString& title);

    void setTitle(const QString& title);
    void showLogo(int size = 38);
    void setTitleBarHeight(int height) { titleBar_->setFixedHeight(height); }

    /// Adds a button or any other widget at the right of the title bar.
    void addTitleAction(QWidget* action);

    Button* setFloatingButton(const QString& label, const QString& icon, Callback onPress);

    /// A body that fills the page. Something in it grows, usually a list.
    void setBody(const Item& body);

    /// A body that reaches the page's edges.
    void setEdgeToEdgeBody(const Item& body);

    /// A column of cards that scrolls, no wider than `maximumWidth`.
    void setScrollingBody(const Items& items, int maximumWidth = theme::formWidth);

    /// A warning between the title bar and the body that stays while the page is open, such as what this
    /// computer cannot do on the page. An empty text shows nothing.
    void setStandingWarning(const QString& text);

    /// Opens another screen over this one, in the stack that holds this page.
    void open(const ScreenFactory& build);

    /// Goes back to the screen that opened this one.
    void leave();

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void placeFloatingButton();

    QWidget* titleBar_;
    Button* backButton_;
    Label* title_;
    QBoxLayout* titleRow_;
    Slot* body_;
    Button* floatingButton_ = nullptr;
    bool isNested_ = false;
};

} // namespace merovia::ui
