#pragma once

#include <QWidget>

namespace merovia::ui {

/// The widgets inside `root` that the Tab key stops at, in its order.
QWidgetList tabStops(const QWidget* root);

/// Gives a screen or dialog that has just appeared the keyboard: where it had it before, else its first text
/// editor, else itself. It does not take it from a dialog that lies over it.
void takeFocus(QWidget* root);

/// Marks a widget that covers the window and keeps the keyboard to itself.
void markAsModal(QWidget* overlay);

/// The topmost such widget of a window, if there is one.
QWidget* topModal(const QWidget* window);

} // namespace merovia::ui
