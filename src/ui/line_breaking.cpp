#include "ui/line_breaking.h"

#include <QFontMetrics>

namespace merovia::ui {

QStringList breakIntoLines(const QString& text, const QFont& font, int width, int maximumLines) {
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const bool continuesLine =
            !lines.isEmpty() &&
            (lines.size() == maximumLines || metrics.horizontalAdvance(lines.last() + ' ' + word) <= width);
        if (continuesLine)
            lines.last() += ' ' + word;
        else
            lines << word;
    }
    return lines;
}

} // namespace merovia::ui
