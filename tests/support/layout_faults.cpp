/*
 * Measures the widgets of a window as they are laid out now and describes each fault in a line of
 * text. Both checks first gather what is visible and then hand lists to overlapsAmong, which
 * compares them pair by pair. Positions go through windowRect, so widgets with different parents
 * can be compared. The window must be shown before, since hidden widgets are left out.
 */
#include "support/layout_faults.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

namespace merovia::test {
namespace {

/// A widget by what it shows, else by its name or type.
QString nameOf(const QWidget* widget) {
    QString name;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        name = "\"" + label->text().left(40) + "\"";
    else if (!widget->accessibleName().isEmpty())
        name = "\"" + widget->accessibleName().left(40) + "\"";
    else if (!widget->objectName().isEmpty())
        name = widget->objectName();
    else
        name = widget->metaObject()->className();
    const QRect area = windowRect(widget);
    return QString("%1 at %2,%3 %4x%5")
        .arg(name)
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

/// Whether a wrapping label would need more lines than its height holds, or has to break a word to fit.
QStringList textFaults(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    const QRect contents = label->contentsRect();
    QStringList faults;
    if (!label->wordWrap()) {
        // The measured width is rounded, so a text laid out at exactly its own width gets a pixel of grace.
        if (metrics.horizontalAdvance(label->text()) > contents.width() + 1)
            faults << "cut off: " + nameOf(label);
        if (metrics.height() > contents.height() + 1)
            faults << "too low for its line: " + nameOf(label);
        return faults;
    }
    // The height needed at the present width, again with a pixel of grace: a label 32 high that
    // needs 33 passes, one that needs 34 is reported.
    if (label->heightForWidth(label->width()) > label->height() + 1)
        faults << "more lines than room: " + nameOf(label);
    static const QRegularExpression blanks("\\s+");
    for (const QString& word : label->text().split(blanks, Qt::SkipEmptyParts)) {
        // Wrapping happens between words, so a single word wider than the label has to be broken
        // or cut.
        if (metrics.horizontalAdvance(word) > contents.width() + 1)
            faults << "breaks the word \"" + word + "\": " + nameOf(label);
    }
    return faults;
}

// A widget counts as within itself.
bool isWithin(const QWidget* inner, const QWidget* outer) {
    for (const QWidget* widget = inner; widget; widget = widget->parentWidget()) {
        if (widget == outer)
            return true;
    }
    return false;
}

/// Every two of the widgets that lie over each other, where neither holds the other.
QStringList overlapsAmong(const std::vector<const QWidget*>& widgets) {
    QStringList faults;
    for (size_t first = 0; first < widgets.size(); ++first) {
        // Starts after the first, so each pair is looked at once.
        for (size_t second = first + 1; second < widgets.size(); ++second) {
            // A child lies over its parent by nature, so nested pairs are no fault.
            if (isWithin(widgets[first], widgets[second]) || isWithin(widgets[second], widgets[first]))
                continue;
            // Touching is not overlapping: a widget at x 0 with width 10 covers 0 to 9 and does
            // not meet one at x 10.
            if (windowRect(widgets[first]).intersects(windowRect(widgets[second])))
                faults << "overlaps: " + nameOf(widgets[first]) + " and " + nameOf(widgets[second]);
        }
    }
    return faults;
}

} // namespace

QStringList overlappingWidgets(QWidget* root) {
    std::vector<const QWidget*> shown;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisible() && !widget->size().isEmpty())
            shown.push_back(widget);
    }
    return overlapsAmong(shown);
}

QRect windowRect(const QWidget* widget) {
    // window() is the widget itself or an ancestor, as mapTo requires.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

QRect visibleRect(const QWidget* widget) {
    QRect visible = windowRect(widget);
    // Each parent cuts away what sticks out. A label at x 90 with width 40, in a parent that
    // covers 0 to 99, keeps a width of 10.
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        visible &= windowRect(parent);
    return visible;
}

QStringList layoutFaults(QWidget* root) {
    std::vector<QLabel*> labels;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        // Labels that show a picture have no text to measure.
        if (label->isVisible() && !label->text().isEmpty() && label->pixmap().isNull())
            labels.push_back(label);
    }
    QStringList faults;
    for (const QLabel* label : labels) {
        if (visibleRect(label) != windowRect(label))
            faults << "clipped by its parents: " + nameOf(label);
        faults << textFaults(label);
    }
    // Buttons are checked for clipping alone; whether their text fits is not measured.
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && visibleRect(button) != windowRect(button))
            faults << QString("button clipped by its parents: \"%1\"")
                          .arg(button->text().isEmpty() ? button->accessibleName() : button->text());
    }
    // Compares labels with labels, so a label over a button is not reported here but by
    // overlappingWidgets.
    faults << overlapsAmong({labels.begin(), labels.end()});
    return faults;
}

} // namespace merovia::test
