/*
 * Drives the call screen inside this process with synthetic keys or taps and times each read up to
 * the end of the paint that shows the pupil's name. An event filter on the name label supplies the
 * end time, while the event loop is run until it has one or the wait expires. Between reads the
 * screen and background work must settle and the call is closed, so that one read's work does not
 * run into the next one's time.
 */
#include "bench/desk_reads.h"

#include "bench/screen_timings.h"
#include "core/runtime/background.h"
#include "features/calls/data/call_repository.h"
#include "features/calls/domain/call_status.h"
#include "features/calls/presentation/call_terminal_screen.h"
#include "ui/page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace merovia::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// Notes when the card's name label has painted a given name. The label paints inside the filter, so that
/// the time taken is that of the finished paint.
class NamePaintWatch : public QObject {
public:
    explicit NamePaintWatch(QLabel* label) : label_(label) { label->installEventFilter(this); }

    void expect(const QString& name) {
        expected_ = name;
        paintedAt_.reset();
    }

    std::optional<Clock::time_point> paintedAt() const { return paintedAt_; }

protected:
    // The label's event handler is called directly, which bypasses the filters and so does not
    // come back here. Returning true then keeps Qt from painting a second time. The cast is needed
    // because QLabel narrows event() to protected. Later paints pass through untouched until
    // expect() clears the time.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != label_ || event->type() != QEvent::Paint || paintedAt_ || label_->text() != expected_)
            return false;
        static_cast<QObject*>(label_)->event(event);
        paintedAt_ = Clock::now();
        return true;
    }

private:
    QLabel* label_;
    QString expected_;
    std::optional<Clock::time_point> paintedAt_;
};

/// The call screen alone in a 1280×720 window, settled after its start.
class Desk {
public:
    explicit Desk(bool pinTerminal) {
        window_.resize(1280, 720);
        window_.show();
        window_.replaceAll([&] { return screen_ = new TavrinEkrani(pinTerminal); });
        settle();
        watch_.emplace(screen_->findChild<QLabel*>("pupilName"));
    }

    TavrinEkrani* screen() const { return screen_; }
    NamePaintWatch& watch() { return *watch_; }

    /// Waits until the read, its announcement and its photo have ended, then closes its call.
    void finishRead() {
        settle();
        if (const std::optional<Id> callId = screen_->lastCall().callId)
            CallRepository().updateCallStatus(*callId, CallStatus::delivered);
    }

    // Gives up after 30 s without reporting it, and the caller carries on.
    void settle() {
        runUntil([this] { return !screen_->isBusy() && Background::isIdle(); }, std::chrono::seconds(30));
    }

private:
    ui::PageStack window_;
    TavrinEkrani* screen_ = nullptr;
    // Declared after the window so that it is destroyed first, while the label it watches still
    // exists.
    std::optional<NamePaintWatch> watch_;
};

/// Times one read from `start`, which sends its last key, until the name is painted.
void timeRead(Desk& desk, const DeskPupil& pupil, const std::function<void()>& start,
              DeskReadTimings& timings) {
    // The watch is armed before the key goes out, because the paint may already happen while
    // `start` runs. For the same reason the clock is read before the call.
    desk.watch().expect(pupil.name);
    const Clock::time_point sentAt = Clock::now();
    start();
    if (runUntil([&] { return desk.watch().paintedAt().has_value(); }, std::chrono::seconds(10)))
        timings.reads.add(*desk.watch().paintedAt() - sentAt);
    else
        ++timings.missed;
    desk.finishRead();
}

/// A key as the reader sends it, to the widget with the keyboard focus and stamped with the time it left.
void sendKey(QWidget* window, Qt::Key key, const QString& text, const QElapsedTimer& since) {
    // Looked up for every key, since handling one key may move the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    press.setTimestamp(static_cast<quint64>(since.elapsed()));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    release.setTimestamp(static_cast<quint64>(since.elapsed()));
    QApplication::sendEvent(target, &release);
}

// Gives null when no visible button bears the digit; hidden buttons with the same text are passed
// over.
QAbstractButton* padKey(QWidget* screen, const QString& digit) {
    for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == digit)
            return button;
    }
    return nullptr;
}

} // namespace

DeskReadTimings timeCardReads(const std::vector<DeskPupil>& pupils, int reads) {
    DeskReadTimings timings;
    if (pupils.empty())
        return timings;
    Desk desk(false);
    // One clock serves all reads, so key times never run backwards from one card to the next.
    QElapsedTimer keyClock;
    keyClock.start();
    for (int read = 0; read < reads; ++read) {
        const DeskPupil& pupil = pupils[static_cast<size_t>(read) % pupils.size()];
        QWidget* window = desk.screen()->window();
        // Qt's codes for digits and Latin capitals equal their Unicode values, hence the
        // upper-casing: 'a' becomes Key_A, while the event's text stays 'a'.
        for (const QChar character : pupil.value)
            sendKey(window, static_cast<Qt::Key>(character.toUpper().unicode()), QString(character),
                    keyClock);
        timeRead(
            desk, pupil, [&] { sendKey(window, Qt::Key_Return, "\r", keyClock); }, timings);
    }
    return timings;
}

DeskReadTimings timePinReads(const std::vector<DeskPupil>& pupils, int reads,
                             const std::function<void()>& betweenReads) {
    DeskReadTimings timings;
    if (pupils.empty())
        return timings;
    Desk desk(true);
    for (int read = 0; read < reads; ++read) {
        const DeskPupil& pupil = pupils[static_cast<size_t>(read) % pupils.size()];
        // PIN 1234 is split into 123, tapped untimed, and 4, which starts the clock. The value
        // must not be empty, as first() does not accept a negative length.
        const QString first = pupil.value.first(pupil.value.size() - 1);
        for (const QChar digit : first)
            QTest::mouseClick(padKey(desk.screen(), QString(digit)), Qt::LeftButton);
        // Found before the timing begins, so that the search through the buttons is not counted.
        QAbstractButton* last = padKey(desk.screen(), pupil.value.right(1));
        timeRead(
            desk, pupil, [&] { QTest::mouseClick(last, Qt::LeftButton); }, timings);
        if (betweenReads)
            betweenReads();
    }
    return timings;
}

} // namespace merovia::bench
