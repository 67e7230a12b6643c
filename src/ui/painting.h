#pragma once

#include "ui/theme.h"

#include <QIcon>
#include <QPainter>

namespace merovia::ui {

// An icon is named as in the Material Icons font: "person_add", "delete_outline".

/// Draws the icon centred in `area`, as large as fits.
void paintIcon(QPainter& painter, const QRect& area, const QString& name, const QColor& color);

QIcon icon(const QString& name, const QColor& color = theme::muted);

/// A rounded rectangle; an invalid colour leaves its part out.
void paintBox(QPainter& painter, const QRect& area, int radius, const QColor& fill, const QColor& border = {},
              int borderWidth = 1);

/// One line of text, cut with an ellipsis where it does not fit.
void paintLine(QPainter& painter, const QRect& area, const QString& text, const QFont& font,
               const QColor& color, Qt::Alignment alignment = Qt::AlignLeft);

inline constexpr QSize switchSize(40, 22);

/// The track and knob of a switch, in an area of `switchSize`.
void paintSwitch(QPainter& painter, const QRect& area, bool isOn, bool isEnabled);

/// The turning arc that says work is under way.
void paintSpinner(QPainter& painter, const QRect& area, const QColor& color);

/// Asks for the next frame. Called from a paint event, it keeps the widget moving only while it is shown.
void animate(QWidget* widget);

/// A square of that edge in the middle of `area`.
QRect centeredSquare(const QRect& area, int edge);

/// A short status on a tinted pill.
struct ChipContent {
    QString text;
    QColor color = theme::primary;
    QString icon;

    QSize size() const;
    void paint(QPainter& painter, const QRect& area) const;
};

/// A tooltip that shows this text as it is; Qt would otherwise guess whether it is HTML.
QString plainToolTip(const QString& text);

} // namespace merovia::ui
