#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>

namespace merovia::test {

/// What a person would see wrong with the text of a window: a label or button that stands partly outside the
/// window or its parents, a label that lies over another, and a text that does not fit its label or breaks
/// inside a word.
/// Each fault is one line that names the text, so that a failed test says what to look at.
QStringList layoutFaults(QWidget* root);

/// Every two visible widgets inside `root` that lie over each other, where neither holds the other: what a
/// person sees as one part painted over another. Each fault names both widgets.
QStringList overlappingWidgets(QWidget* root);

/// The rectangle of a widget in the coordinates of its window.
QRect windowRect(const QWidget* widget);

/// The part of a widget that its parents leave visible, in the coordinates of its window.
QRect visibleRect(const QWidget* widget);

} // namespace merovia::test
