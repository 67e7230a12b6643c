#include "bench/screen_timings.h"

#include "core/runtime/background.h"
#include "features/attendance/presentation/attendance_list.h"
#include "ui/card_list.h"
#include "ui/choice_fields.h"
#include "ui/lookup_field.h"
#include "ui/page.h"
#include "ui/text_fields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace merovia::bench {
namespace {

/// The rows that the screen's lists show.
int shownRows(QWidget* screen) {
    int rows = 0;
    for (const ui::CardList* list : ui::descendants<ui::CardList>(screen)) {
        if (list->isVisible())
            rows += list->shownCount();
    }
    for (const AttendanceList* list : ui::descendants<AttendanceList>(screen)) {
        if (list->isVisible())
            rows += static_cast<int>(list->marks().size());
    }
    // A lookup's rows are the choices that typing filters.
    for (const ui::LookupField* lookup : ui::descendants<ui::LookupField>(screen)) {
        if (lookup->isVisible())
            rows += static_cast<int>(lookup->choices().size());
    }
    return rows;
}

/// The first visible search field's editor, else the first visible drop-down filter.
QWidget* firstFilter(QWidget* screen) {
    for (ui::SearchField* search : ui::descendants<ui::SearchField>(screen)) {
        if (auto* editor = search->findChild<QLineEdit*>(); editor && editor->isVisible())
            return editor;
    }
    for (const ui::LookupField* lookup : ui::descendants<ui::LookupField>(screen)) {
        if (QLineEdit* editor = lookup->lineEdit(); editor->isVisible())
            return editor;
    }
    for (ui::ChoiceField* choice : ui::descendants<ui::ChoiceField>(screen)) {
        if (auto* box = choice->findChild<QComboBox*>(); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    // The loop sleeps between events, as a program's own does: spinning, it would take a core from the
    // workers that it waits for.
    QTimer tick;
    tick.start(1);
    while (!condition()) {
        if (timer.elapsed() > limit.count())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

ListTimings timeListScreen(const std::function<QWidget*()>& build, int rounds, const QString& page) {
    ListTimings timings;
    ui::PageStack window;
    window.resize(1280, 720);
    window.show();
    runUntil([] { return Background::isIdle(); }, std::chrono::seconds(5));

    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QWidget* screen = nullptr;
        window.replaceAll([&] { return screen = build(); });
        // The screen has opened once its loads have ended and handed over their rows.
        QApplication::processEvents();
        const bool shown = runUntil([] { return Background::isIdle(); }, std::chrono::seconds(30));
        window.repaint();
        timings.open.add(Milliseconds(static_cast<double>(timer.nsecsElapsed()) / 1e6));
        timings.rows = shownRows(screen);
        if (!shown)
            continue;

        if (!page.isEmpty()) {
            for (QAbstractButton* button : ui::descendants<QAbstractButton>(screen)) {
                if (button->isVisible() && button->text() == page)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            runUntil([] { return Background::isIdle(); }, std::chrono::seconds(30));
            timings.rows = shownRows(screen);
        }
        if (QWidget* filter = firstFilter(screen)) {
            filter->setFocus();
            timer.restart();
            // As a person begins a search with a letter that most Turkish names hold, or steps to the next
            // choice of a filter.
            QTest::keyClick(filter, qobject_cast<QLineEdit*>(filter) ? Qt::Key_A : Qt::Key_Down);
            window.repaint();
            timings.filter.add(Milliseconds(static_cast<double>(timer.nsecsElapsed()) / 1e6));
            runUntil([] { return Background::isIdle(); }, std::chrono::seconds(5));
        }
    }
    return timings;
}

} // namespace merovia::bench
