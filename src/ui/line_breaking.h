#pragma once

#include <QFont>
#include <QStringList>

namespace merovia::ui {

/// Breaks a text between words for painting. The last line takes all that is left, so paintLine cuts it with
/// an ellipsis.
QStringList breakIntoLines(const QString& text, const QFont& font, int width, int maximumLines);

/// The text as a label that wraps it at that width shows it in at most that many lines: whole, or cut after
/// the last word that fits and ended with an ellipsis. Only on the last line is a word wider than a whole
/// line cut inside.
QString elideToLines(const QString& text, const QFont& font, int width, int maximumLines);

} // namespace merovia::ui
