/*
 * Wraps greedily by measured width: a word joins the last line while it fits and otherwise opens a
 * new one. Surplus words pile up on the last line in breakIntoLines, while elideToLines drops them
 * and ends with an ellipsis.
 */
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

QString elideToLines(const QString& text, const QFont& font, int width, int maximumLines) {
    const QFontMetrics metrics(font);
    const QStringList words = text.simplified().split(' ', Qt::SkipEmptyParts);
    QStringList lines;
    qsizetype placed = 0;
    for (; placed < words.size(); ++placed) {
        const QString& word = words[placed];
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + ' ' + word) <= width)
            lines.last() += ' ' + word;
        else if (lines.size() < maximumLines)
            lines << word;
        else
            break;
    }
    if (placed == words.size())
        return text;
    // The last line keeps the words that leave room for the ellipsis after them.
    const QString ellipsis = "…";
    // Words are left over here, so with a limit of at least 1 the first word has opened a line and
    // last() is valid.
    QString& last = lines.last();
    while (metrics.horizontalAdvance(last + ellipsis) > width && last.contains(' '))
        last.truncate(last.lastIndexOf(' '));
    if (metrics.horizontalAdvance(last + ellipsis) <= width)
        last += ellipsis;
    else
        last = metrics.elidedText(last + ellipsis, Qt::ElideRight, width);
    return lines.join(' ');
}

} // namespace merovia::ui
