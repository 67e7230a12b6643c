#pragma once

#include "core/runtime/periods.h"

#include <QWidget>

namespace merovia::ui {

// A notice is a short message at the bottom of the window. It replaces the one before it, and goes when its
// time is up, when it is clicked, or when the screen that `owner` belongs to closes.

void showNotice(QWidget* owner, const QString& text, std::chrono::milliseconds duration = periods().notice);
void showSuccess(QWidget* owner, const QString& text, std::chrono::milliseconds duration = periods().notice);
void showWarning(QWidget* owner, const QString& text, const QColor& color);
void showFailure(QWidget* owner, const QString& text,
                 std::chrono::milliseconds duration = 2 * periods().notice);

/// A success that stays until it is closed, because it names something to keep, such as a code or a path. Its
/// text can be selected, and its button copies `value`.
void showLastingNotice(QWidget* owner, const QString& text, const QString& value);

/// Puts `value` on the clipboard and says so with `confirmation`.
void copyToClipboard(QWidget* owner, const QString& value, const QString& confirmation);

/// Marks a widget as a screen: the notices of everything inside it end with it.
void markAsScreen(QWidget* screen);

/// Makes the notices of a widget that lies over the window end with the screen of `owner`.
void attachToScreenOf(QWidget* overlay, QWidget* owner);

/// Takes away the notice that the window of `owner` shows, if any.
void dismissNotices(QWidget* owner);

/// The text of the notice that the window shows; empty when there is none.
QString currentNotice(const QWidget* window);

} // namespace merovia::ui
