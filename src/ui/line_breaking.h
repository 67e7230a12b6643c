#pragma once

#include <QFont>
#include <QStringList>

namespace merovia::ui {

/// Breaks a text between words for painting. The last line takes all that is left, so paintLine cuts it with
/// an ellipsis.
QStringList breakIntoLines(const QString& text, const QFont& font, int width, int maximumLines);

} // namespace merovia::ui
