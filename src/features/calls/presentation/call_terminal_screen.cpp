#include "features/calls/presentation/call_terminal_screen.h"

#include "base/clock.h"
#include "base/errors.h"
#include "core/input/terminal_input_classifier.h"
#include "core/logging/runtime_log_service.h"
#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "features/calls/domain/call_status.h"
#include "features/calls/presentation/call_screen_status.h"
#include "features/calls/presentation/call_tracking_screen.h"
#include "features/calls/presentation/pin_entry.h"
#include "features/calls/services/call_photo_queue.h"
#include "features/calls/services/call_service.h"
#include "features/camera/data/camera_settings_repository.h"
#include "features/students/services/student_profile_photo_service.h"
#include "ui/dialog.h"
#include "ui/notice.h"
#include "ui/window_controls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace merovia {
namespace {

constexpr int largestShownPhoto = 520;
/// From this width the card, the status tiles and the pad stand side by side, so that a touch screen of 1024
/// pixels keeps its tiles and keys that a fingertip can take; below it the pad goes under the card.
constexpr int wideBody = 960;
constexpr auto lateTimer = std::chrono::milliseconds(40);
constexpr auto lateKeyWait = std::chrono::milliseconds(60);
/// How soon the tiles tell that the school's network has gone or come; the look itself never waits.
constexpr auto schoolNetworkLook = std::chrono::seconds(1);

/// A picture as the card shows it, decoded on a worker. A file that cannot be read shows the placeholder, as
/// one that cannot be decoded does: the call stands all the same.
QImage loadShownPhoto(const OptionalText& path) {
    if (isBlank(path))
        return {};
    QImage image;
    try {
        image = StudentProfilePhotoService::load(path->trimmed());
    } catch (const FileError&) {
        return {};
    }
    if (image.isNull() || std::max(image.width(), image.height()) <= largestShownPhoto)
        return image;
    return image.scaled(largestShownPhoto, largestShownPhoto, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool isTextEntry(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

/// Lays the last call, the status tiles and the pad out by the room there is: side by side on a wide screen,
/// the card over the pad on a narrow one. A short narrow window gives the pad the height its keys need.
class CallArea : public QWidget {
public:
    CallArea(QWidget* lastCall, QWidget* status, TouchPinPanel* pad)
        : lastCall_(lastCall), status_(status), pad_(pad) {
        for (QWidget* part : std::initializer_list<QWidget*>{lastCall, status, pad})
            part->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        constexpr int gap = ui::theme::gap + 4;
        const QRect area = rect();
        pad_->setCompact(width() < wideBody);
        if (width() >= wideBody) {
            pad_->fitHeight(area.height());
            const int left = (area.width() - gap) * 7 / 11;
            const int cardHeight = (area.height() - gap) * 7 / 10;
            lastCall_->setGeometry(0, 0, left, cardHeight);
            status_->setGeometry(0, cardHeight + gap, left, area.height() - cardHeight - gap);
            pad_->setGeometry(left + gap, 0, area.width() - left - gap, area.height());
            ui::setShown(status_, true);
        } else {
            const int padHeight = pad_->fitHeight(area.height() - (area.height() - gap) / 2 - gap);
            const int cardHeight = area.height() - padHeight - gap;
            lastCall_->setGeometry(0, 0, area.width(), cardHeight);
            pad_->setGeometry(0, cardHeight + gap, area.width(), padHeight);
            ui::setShown(status_, false);
        }
    }

private:
    QWidget* lastCall_;
    QWidget* status_;
    TouchPinPanel* pad_;
};

} // namespace

/// The result of a read together with the picture that the card shows for it.
struct TavrinEkrani::ReadOutcome {
    CardReadResult result;
    QImage photo;
};

TavrinEkrani::TavrinEkrani(bool pinTerminal, std::function<bool()> lacksSchoolNetwork)
    : Page(pinTerminal ? "Merovia • Şifre Terminali" : "Merovia • Çağrı Ekranı"),
      pinTerminal_(pinTerminal),
      lacksSchoolNetwork_(std::move(lacksSchoolNetwork)),
      service_(std::make_shared<CallService>()),
      readerInput_(CardReaderInputBuffer::maximumKeyGapFor(pinTerminal)),
      idleDelay_(pinTerminal ? periods().pinTerminalIdle : periods().readerIdle) {
    setObjectName("callTerminalScreen");
    setTitleBarHeight(76);
    showLogo(44);
    addTitleAction(ui::iconButton("Aktif çağrı takibi", "fact_check", [this] { openCallTracking(); }));
    addTitleAction(ui::iconButton("4 haneli PIN ile çağır", "dialpad", [this] { showPinDialog(); }));
    addTitleAction(new ui::WindowsWindowControls);

    header_ = new SystemHeader(pinTerminal);
    statusPanel_ = new StatusPanel;
    lastCallCard_ = new SonCagriKarti;
    pad_ = new TouchPinPanel([this](const QString& pin, Callback done) { processPin(pin, std::move(done)); });
    photos_ = new CallPhotoQueue(
        this, loadShownPhoto, [this](Id callId, const CallPhoto& photo, const QImage& picture) {
            if (photo.replacesPicture)
                showPhotoOfCall(callId, photo.path, picture, photo.caption);
            else if (lastCall_.callId == callId)
                showPhotoOfCall(callId, lastCall_.photoPath, lastCall_.photo, photo.caption);
        });
    setBody(
        ui::column({header_, ui::grow(new CallArea(lastCallCard_, statusPanel_, pad_))}, ui::theme::gap + 4));

    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { idleTimeElapsed(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            requestReaderFocus();
            loadCameraStatus();
        }
    });
    setFocusPolicy(Qt::StrongFocus);
    qApp->installEventFilter(this);
    loadCameraStatus();
    if (lacksSchoolNetwork_) {
        showSchoolNetwork();
        every(schoolNetworkLook, this, [this] { showSchoolNetwork(); });
    }
    QTimer::singleShot(0, this, [this] { requestReaderFocus(); });
}

TavrinEkrani::~TavrinEkrani() {
    idleTimer_.stop();
    qApp->removeEventFilter(this);
}

bool TavrinEkrani::eventFilter(QObject* watched, QEvent* event) {
    // Only the first delivery of a key, to the focused widget, counts: an ignored key travels on to the
    // widget's parents and would be seen again.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        return handleHardwareKeyEvent(watched, static_cast<const QKeyEvent&>(*event));
    return false;
}

bool TavrinEkrani::canTakeReaderInput() const {
    auto* stack = ui::enclosing<ui::PageStack>(parentWidget());
    if (stack && stack->top() != this)
        return false;
    for (const ui::Dialog* dialog : ui::descendants<ui::Dialog>(window())) {
        if (dialog->isVisible())
            return false;
    }
    return true;
}

bool TavrinEkrani::handleHardwareKeyEvent(QObject* receiver, const QKeyEvent& event) {
    QWidget* focus = QApplication::focusWidget();
    const bool isFirstDelivery = focus ? receiver == focus : receiver == window();
    if (!isFirstDelivery || (focus && focus->window() != window()))
        return false;
    // A card held to the reader while the tracking screen is open is ignored there too: its Enter would
    // press the button that has the focus, and move somebody's call.
    if (isTrackingOpen_)
        return !event.isAutoRepeat() && overTracking_.judge(event) != ReaderKeyGuard::Verdict::person;
    if (!isVisible() || paused_ || event.isAutoRepeat())
        return false;
    if (!canTakeReaderInput() || isTextEntry(focus)) {
        idleTimer_.stop();
        readerInput_.reset();
        return false;
    }
    const bool isEnter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // The event's own time, so that a frame the window was busy painting cannot split one card number.
    const auto keyTime = CardReaderInputBuffer::KeyTime(event.timestamp());
    if (busy_) {
        // A read that begins while the previous one is being handled is lost, and lost whole: its last keys,
        // which come once the screen is ready again, would otherwise be taken for a value of their own.
        if (isEnter)
            readerInput_.endValue();
        else
            readerInput_.loseKey(event.text(), keyTime);
        return false;
    }
    if (isEnter) {
        submitReaderValue();
        return false;
    }
    if (event.key() == Qt::Key_Backspace) {
        readerInput_.backspace();
        return false;
    }
    if (event.text().isEmpty())
        return false;
    readerInput_.add(event.text(), keyTime);
    if (!readerInput_.isEmpty()) {
        hasWaitedForLateKeys_ = false;
        startIdleTimer(idleDelay_);
    }
    return false;
}

void TavrinEkrani::startIdleTimer(std::chrono::milliseconds delay) {
    armedFor_ = delay;
    idleTimer_.start(delay);
    idleSince_.start();
}

void TavrinEkrani::idleTimeElapsed() {
    // A timer that comes due long after its time means that the window was busy, and keys that the reader
    // typed meanwhile may still wait behind it. They get one short look in before the value is taken.
    const auto lateness = std::chrono::milliseconds(idleSince_.elapsed()) - armedFor_;
    if (!hasWaitedForLateKeys_ && lateness > lateTimer) {
        hasWaitedForLateKeys_ = true;
        startIdleTimer(lateKeyWait);
        return;
    }
    submitReaderValue();
}

void TavrinEkrani::submitReaderValue() {
    idleTimer_.stop();
    if (busy_ || paused_ || !canTakeReaderInput()) {
        readerInput_.reset();
        return;
    }
    const std::optional<QString> value = readerInput_.takeIfValid();
    if (!value)
        return;
    const TerminalInput input = TerminalInputClassifier::classify(*value, pinTerminal_);
    if (input.kind == TerminalInputKind::pin)
        processPin(input.value);
    else
        processCard(input.value);
}

void TavrinEkrani::setBusy(bool busy) {
    busy_ = busy;
    header_->setBusy(busy);
    pad_->setBusy(busy);
}

/// Runs one read and decodes the pupil's photo. A failure is logged here, so that a read whose screen has
/// closed meanwhile is still on record; the log names the value's length, never the value.
template <typename Read>
TavrinEkrani::ReadOutcome TavrinEkrani::readOnWorker(Read read, const QString& category,
                                                     const QString& details) {
    try {
        ReadOutcome outcome{.result = read()};
        if (outcome.result.student)
            outcome.photo = loadShownPhoto(outcome.result.student->photoPath);
        return outcome;
    } catch (...) {
        RuntimeLogService::writeError(category, Failure::current(), details);
        throw;
    }
}

void TavrinEkrani::processCard(const QString& value) {
    if (busy_)
        return;
    setBusy(true);
    const qsizetype length = value.trimmed().size();
    Background::run(
        this,
        [service = service_, value, length] {
            return readOnWorker([&] { return service->processCard(value); }, "KART_CAGRISI",
                                QString("KartUzunluk=%1").arg(length));
        },
        [this](const ReadOutcome& outcome) {
            if (outcome.result.status != CardReadStatus::ignoredDuplicate)
                showOutcome(outcome, AccessMethod::card);
            endRead();
        },
        [this](const Failure& failure) {
            const QString message = "Çağrı oluşturulamadı: " + failure.message();
            showFailedRead(AccessMethod::card, message);
            ui::showFailure(this, message);
            endRead();
        },
        Lane::Reads);
}

void TavrinEkrani::processPin(const QString& pin, Callback done) {
    if (busy_) {
        if (done)
            done();
        return;
    }
    setBusy(true);
    const qsizetype length = pin.trimmed().size();
    const auto finish = [this, done] {
        endRead();
        if (done)
            done();
    };
    Background::run(
        this,
        [service = service_, pin, length] {
            return readOnWorker([&] { return service->processPin(pin); }, "PIN_CAGRISI",
                                QString("PIN uzunlugu=%1").arg(length));
        },
        [this, finish](const ReadOutcome& outcome) {
            showOutcome(outcome, AccessMethod::pin);
            finish();
        },
        [this, finish](const Failure& failure) {
            showFailedRead(AccessMethod::pin, "PIN çağrısı oluşturulamadı: " + failure.message());
            finish();
        },
        Lane::Reads);
}

void TavrinEkrani::endRead() {
    setBusy(false);
    requestReaderFocus();
}

void TavrinEkrani::showOutcome(const ReadOutcome& outcome, const QString& accessMethod) {
    const CardReadResult& result = outcome.result;
    const bool succeeded = result.status == CardReadStatus::success;
    LastCallState state = {
        .student = result.student,
        .accessMethod = accessMethod,
        .readTime = result.readAt,
        .message = result.message,
        .callId = result.callId,
        .photoPath = result.student ? result.student->photoPath : std::nullopt,
        .photo = outcome.photo,
    };
    const bool hasProfilePhoto = !isBlank(state.photoPath);
    if (succeeded)
        state.photoText = cameraReady_      ? "Fotoğraf çekiliyor..."
                          : hasProfilePhoto ? "Öğrenci profil fotoğrafı"
                                            : "Kamera ayarı bulunamadı";
    else if (result.status == CardReadStatus::duplicate && result.student)
        state.photoText = "Aktif çağrı zaten listede";
    else
        state.photoText = result.message;
    lastCall_ = state;
    lastCallCard_->setState(lastCall_);
    pad_->clearEntry();
    // Painted now rather than at the next frame, because the guardian is watching for it.
    lastCallCard_->repaint();

    if (succeeded) {
        // The bar of an earlier read would stand beside this pupil as if it were about them.
        ui::dismissNotices(this);
        if (result.student)
            announce(*result.student);
        capturePhotoForCall(result);
        return;
    }
    if (result.status == CardReadStatus::duplicate)
        ui::showWarning(this, result.message, ui::theme::warning);
    else if (result.status == CardReadStatus::administrationAlert)
        ui::showWarning(this, result.message, ui::theme::alarm);
    else
        ui::showFailure(this, result.message);
}

void TavrinEkrani::showFailedRead(const QString& accessMethod, const QString& message) {
    lastCall_ = {.accessMethod = accessMethod,
                 .readTime = Clock::now(),
                 .message = message,
                 .photoText = "Fotoğraf çekilmedi"};
    lastCallCard_->setState(lastCall_);
    pad_->clearEntry();
}

void TavrinEkrani::announce(const Student& student) {
    pendingAnnouncements_.push_back(student);
    if (!isAnnouncing_)
        announceNext();
}

void TavrinEkrani::announceNext() {
    isAnnouncing_ = !pendingAnnouncements_.empty();
    if (!isAnnouncing_)
        return;
    const Student student = pendingAnnouncements_.front();
    pendingAnnouncements_.pop_front();
    // One announcement at a time holds a worker: a speech takes seconds, and announcements that waited there
    // for their turn would fill the workers in a rush. The service logs its own failures.
    Background::run(
        this, [announcer = announcer_, student] { announcer.announceStudent(student); },
        [this] { announceNext(); }, [this](const Failure&) { announceNext(); }, Lane::Devices);
}

void TavrinEkrani::capturePhotoForCall(const CardReadResult& result) {
    if (result.callId && result.student && result.student->id != 0)
        photos_->take(*result.callId, *result.student);
}

void TavrinEkrani::showPhotoOfCall(Id callId, const OptionalText& path, const QImage& photo,
                                   const QString& caption) {
    // A late photo must not replace the picture of a newer call.
    if (lastCall_.callId != callId)
        return;
    lastCall_.photoPath = path;
    lastCall_.photo = photo;
    lastCall_.photoText = caption;
    lastCallCard_->setState(lastCall_);
}

void TavrinEkrani::showPinDialog() {
    idleTimer_.stop();
    pauseReaderCapture();
    const QPointer<TavrinEkrani> self(this);
    showPinEntryDialog(
        this,
        [self](const QString& pin) {
            if (self)
                self->processPin(pin.trimmed());
        },
        [self] {
            if (self)
                self->requestReaderFocus();
        });
}

void TavrinEkrani::openCallTracking() {
    pauseReaderCapture();
    overTracking_.reset();
    isTrackingOpen_ = true;
    open([] { return new CallTrackingScreen; });
}

void TavrinEkrani::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // Shown again: the tracking screen above it has closed.
    if (isTrackingOpen_) {
        isTrackingOpen_ = false;
        requestReaderFocus();
    }
}

void TavrinEkrani::pauseReaderCapture() {
    idleTimer_.stop();
    readerInput_.reset();
    paused_ = true;
}

void TavrinEkrani::requestReaderFocus() {
    if (busy_)
        return;
    idleTimer_.stop();
    readerInput_.reset();
    paused_ = false;
    // The reader ends a number with Enter, which would press a button that kept the focus after a tap.
    if (canTakeReaderInput())
        setFocus(Qt::OtherFocusReason);
}

void TavrinEkrani::showSchoolNetwork() {
    statusPanel_->setTeachersReachable(!lacksSchoolNetwork_());
}

void TavrinEkrani::loadCameraStatus() {
    Background::run(
        this, [] { return CameraSettingsRepository().hasConfiguration(); },
        [this](bool ready) {
            cameraReady_ = ready;
            statusPanel_->setCameraReady(ready);
        },
        [](const Failure& failure) { RuntimeLogService::postError("ASYNC", failure); });
}

} // namespace merovia
