#pragma once

#include "ui/painting.h"

#include <QLabel>
#include <QTextEdit>

namespace merovia::ui {

/// Wrapping text that is never taken for HTML, whoever wrote it.
class Label : public QLabel {
public:
    explicit Label(const QString& text = {}, TextStyle style = TextStyle::Body);

    // These answer the label itself, so that it can be finished where it is declared.
    Label* colored(const QColor& color);
    Label* centered();

    /// Shows the text, or nothing at all while it is empty.
    void setTextOrHide(const QString& text);

    QSize sizeHint() const override;
};

inline Label* text(const QString& text, TextStyle style = TextStyle::Body) {
    return new Label(text, style);
}

/// Text for copying, such as a path or a code. It breaks anywhere, so a long one never widens its screen.
class SelectableText : public QTextEdit {
public:
    explicit SelectableText(const QString& text = {}, TextStyle style = TextStyle::Body);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

/// An icon, bare or on a tinted rounded square.
class IconView : public QWidget {
public:
    enum class Look { Bare, Badge };

    IconView(QString name, const QColor& color, int size = theme::iconSize, Look look = Look::Bare);

    void setIcon(const QString& name, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString name_;
    QColor color_;
    Look look_;
};

inline IconView* iconBadge(const QString& name, const QColor& color = theme::primary, int size = 40) {
    return new IconView(name, color, size, IconView::Look::Badge);
}

/// A short status on a tinted pill.
class Chip : public QWidget {
public:
    explicit Chip(const ChipContent& content);

    void setContent(const ChipContent& content);
    QSize sizeHint() const override { return content_.size(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ChipContent content_;
};

/// Says that something is loading.
class Spinner : public QWidget {
public:
    explicit Spinner(int size = 36);

protected:
    void paintEvent(QPaintEvent*) override;
};

/// The product's logo in a square of that edge.
class SchoolBrandLogo : public QWidget {
public:
    static constexpr const char* imagePath = ":/assets/branding/merovia_logo.png";

    explicit SchoolBrandLogo(int size);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap scaled_;
};

/// A thin line between the parts of a card.
QWidget* divider();

} // namespace merovia::ui
