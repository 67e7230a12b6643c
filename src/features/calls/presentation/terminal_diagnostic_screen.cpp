/*
 * Tries out the keyboard and the card reader and shows how each input is classified. A filter on
 * the whole application catches the key presses, handleKey() gathers them in a buffer, and Enter
 * or a pause submits them. submit() classifies the text and either records its kind at once or has
 * verify() look the pupil up in a Task, whose handlers record the outcome later. The methods
 * change fields only; nothing of it is seen until redraw() copies those fields to the widgets.
 * Copied and saved reports are built from the same fields.
 */
#include "features/calls/presentation/terminal_diagnostic_screen.h"

#include "base/clock.h"
#include "base/files.h"
#include "core/logging/sensitive_data_sanitizer.h"
#include "core/security/card_value_privacy.h"
#include "features/students/data/card_repository.h"
#include "features/students/data/student_pin_repository.h"
#include "ui/focus.h"
#include "ui/kit.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace merovia {

using namespace ui;

namespace {

// The heading over the list names this number in its text, so the two have to change together.
// Each line of the self test counts as an event too.
constexpr size_t eventLimit = 50;

// How long the keys must rest before what was typed counts as finished without Enter.
std::chrono::milliseconds idleDelay(bool usesPinTerminalRules) {
    return usesPinTerminalRules ? periods().pinTerminalIdle : periods().readerIdle;
}

QString rulesHelp(bool usesPinTerminalRules) {
    return usesPinTerminalRules ? "İnsan hızında 4 rakam PIN; hızlı uzun veri kart."
                                : "Kart okuyucu testi; 4 rakam dahil bütün veri kart.";
}

/// A failure's text without the value that was looked up, should a message ever quote it.
QString withoutValue(const QString& message, const QString& value) {
    QString text = SensitiveDataSanitizer::sanitize(message);
    // QString::replace() with an empty search text would put the mark between all the characters.
    // Case is ignored so that "a12b" in a message is hidden as well when "A12B" was read.
    if (!value.isEmpty())
        text.replace(value, "[GIZLENDI]", Qt::CaseInsensitive);
    return text;
}

/// An event as a card: when and from where above, what came of it below.
CardRow eventRow(const TerminalTestEvent& event) {
    using Outcome = TerminalTestEvent::Outcome;
    struct Look {
        const char* icon;
        QColor color;
    };
    // Taken, the outcome of an input that was not looked up, has no test of its own and gets the
    // last look, as would an outcome added later.
    const Look look = event.outcome == Outcome::Matched    ? Look{"check_circle", theme::success}
                      : event.outcome == Outcome::NotFound ? Look{"person_off", theme::warning}
                      : event.outcome == Outcome::Failed   ? Look{"error_outline", theme::danger}
                                                           : Look{"input", theme::primary};
    return {.icon = look.icon, .color = look.color, .title = event.head, .body = event.result};
}

} // namespace

// The buffer's key gap, the help text and the toggle all start out for the PIN terminal's rules.
// They have to agree with each other here, since setPinTerminalRules() brings them into line only
// at a change.
TerminalDiagnosticScreen::TerminalDiagnosticScreen()
    : Page("Terminal Donanım ve Giriş Testi"),
      buffer_(CardReaderInputBuffer::maximumKeyGapFor(true)),
      idleTimer_(oneShotTimer(this, [this] { submit("ZAMAN_ASIMI"); })),
      saveButton_(outlinedButton("Raporu dosyaya kaydet", "save", [this] { saveReport(); })),
      rulesToggle_(new Toggle({.label = "Şifre Terminali kuralları",
                               .help = rulesHelp(true),
                               .value = true,
                               .onChange = [this](bool isOn) { setPinTerminalRules(isOn); }})),
      verifyToggle_(new Toggle({.label = "Kayıtlı öğrenciyi doğrula",
                                .help = "Kart veya PIN’in hangi aktif öğrenciye ait olduğunu gösterir; test "
                                        "sırasında çağrı oluşturmaz.",
                                .value = true,
                                .onChange = [this](bool isOn) { setVerifiesPupil(isOn); }})),
      selfTestText_(new Label({}, TextStyle::Muted)),
      bufferText_(new Label),
      lengthText_(new Label),
      gapText_(new Label),
      spinner_(new Spinner(24)),
      statusText_(new Label({}, TextStyle::Heading)),
      eventList_(new CardList("fact_check", "Henüz test sonucu yok.")) {
    Button* copyButton = outlinedButton("Raporu kopyala", "content_copy", [this] { copyReport(); });
    Button* clearButton = textButton("Temizle", "cleaning_services", [this] { clear(); });
    Button* selfTestButton = tonalButton("Testi çalıştır", "play_arrow", [this] { runSelfTest(); });
    addTitleAction(copyButton);
    addTitleAction(saveButton_);
    addTitleAction(clearButton);
    // A reader ends its number with Enter, which would press a control that a click had given the keyboard.
    for (QWidget* control : std::initializer_list<QWidget*>{copyButton, saveButton_, clearButton,
                                                            selfTestButton, rulesToggle_, verifyToggle_})
        control->setFocusPolicy(Qt::TabFocus);
    statusText_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QBoxLayout* selfTest =
        row({iconBadge("rule", theme::violet, 36),
             grow(column({text("Otomatik giriş sınıflandırma testi", TextStyle::Strong), selfTestText_}, 2)),
             selfTestButton});
    Card* settings =
        new Card(column({rulesToggle_, divider(), verifyToggle_, divider(), selfTest}), theme::gap);
    Card* live = section({.icon = "keyboard", .title = "Şimdi klavyeden PIN yazın veya kart okutun"},
                         {column({bufferText_, lengthText_, gapText_}, theme::smallGap), divider(),
                          row({aligned(spinner_, Qt::AlignTop), grow(statusText_)})});
    QWidget* controls = scrolling(column({settings, live, stretch()}));
    QBoxLayout* history = column({text("Son 50 test", TextStyle::Title), grow(eventList_)});
    setBody(row({grow(controls, 5), grow(history, 6)}, theme::pagePadding));

    // On the application rather than on this page, so that keys are seen whichever control has the
    // focus, and before that control gets them.
    QCoreApplication::instance()->installEventFilter(this);
    redraw();
}

TerminalDiagnosticScreen::~TerminalDiagnosticScreen() {
    // Taken off while the members that eventFilter() reads still exist.
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TerminalDiagnosticScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && takesKeysFrom(watched))
        handleKey(static_cast<const QKeyEvent&>(*event));
    // The key is only listened to: it goes on to its receiver, so that Tab and the controls keep
    // working.
    return false;
}

// Picks one delivery out of the several that Qt makes of a single key press. The window's own
// QWindow object, which is no widget, may get it first, then the focused widget, then its parents.
bool TerminalDiagnosticScreen::takesKeysFrom(QObject* receiver) const {
    // A key that nobody accepts travels on to the parents of its first receiver: it counts once, there.
    if (!receiver->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(receiver);
    QWidget* keyboardWindow = widget->window();
    if (keyboardWindow != window())
        return false;
    // With a button focused, the key counts when it reaches the button and not when it travels on
    // to the page. Where nothing has the focus, the window itself is the first receiver.
    const QWidget* focus = keyboardWindow->focusWidget();
    if (focus ? widget != focus : widget != keyboardWindow)
        return false;
    // Under a dialog, or under a screen opened over this one, the keys are not meant for the test.
    return !isVerifying_ && isVisible() && !topModal(keyboardWindow);
}

void TerminalDiagnosticScreen::handleKey(const QKeyEvent& event) {
    const CardReaderInputBuffer::KeyTime time(event.timestamp());
    // Measured for Enter, Backspace and keys without text as well, so after a card that ends with
    // Enter it is the gap between the last character and Enter. Keys at 1000 and 1030 ms give 30;
    // the first key gives no gap.
    lastKeyGapMs_ = lastKeyTime_ ? std::optional((time - *lastKeyTime_).count()) : std::nullopt;
    lastKeyTime_ = time;

    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return submit("ENTER");
    // The idle timer is left as it is: if it runs, it still counts from the last character added.
    if (event.key() == Qt::Key_Backspace) {
        buffer_.backspace();
        return redraw();
    }
    // Shift or an arrow key, for instance, changes neither the buffer nor the idle timer.
    if (event.text().isEmpty())
        return;
    buffer_.add(event.text(), time);
    // Each character starts the wait anew, so the input is sent only after a full pause.
    idleTimer_->start(idleDelay(usesPinTerminalRules_));
    redraw();
}

// `source` is the word for what ended the input, Enter or the pause, and goes into the head of the
// event.
void TerminalDiagnosticScreen::submit(const QString& source) {
    // Otherwise the pause after an Enter would submit a second time and add an event of its own.
    idleTimer_->stop();
    if (isVerifying_)
        return;
    const std::optional<QString> value = buffer_.takeIfValid();
    if (!value) {
        addEvent(source, "RED • giriş en az 4 karakter değil", TerminalTestEvent::Outcome::Failed);
        status_ = "Reddedildi: giriş en az 4 karakter değil.";
        return redraw();
    }

    const TerminalInput input = TerminalInputClassifier::classify(*value, usesPinTerminalRules_);
    const QString kindWord = input.kind == TerminalInputKind::pin ? "PIN" : "KART";
    // verify() records its own event once the outcome is known, so nothing is added here.
    if (verifiesPupil_)
        return verify(input, source, kindWord);
    status_ = input.kind == TerminalInputKind::pin ? "PIN alındı." : "Kart okundu.";
    addEvent(source, kindWord + " • DEĞER GİZLENDİ", TerminalTestEvent::Outcome::Taken);
    redraw();
}

void TerminalDiagnosticScreen::verify(const TerminalInput& input, const QString& source,
                                      const QString& kindWord) {
    // Set before the redraw, which shows the spinner by it. From here on takesKeysFrom() turns
    // keys away, so that none typed during the lookup join the next input.
    isVerifying_ = true;
    status_ = kindWord + " kaydı doğrulanıyor...";
    redraw();

    // Holds a copy of the input and nothing of the screen, so the lookup touches no field that the
    // screen may change meanwhile.
    const auto lookUp = [input]() -> std::optional<Student> {
        if (input.kind == TerminalInputKind::card)
            return CardRepository().findActiveStudentByCardUid(input.value);
        // A test must neither count towards the PIN lock nor renew what is stored.
        const PinLookupOptions leaveNoTrace = {.recordAttempt = false, .renewLookupHash = false};
        return StudentPinRepository().findActiveStudentByPin(input.value, leaveNoTrace).student;
    };
    // The handlers copy `source` and `kindWord`, which are references to the caller's strings and
    // may be gone when the outcome arrives.
    const auto found = [this, source, kindWord](const std::optional<Student>& student) {
        if (!student) {
            status_ = kindWord + " geçerli biçimde okundu ancak aktif öğrenci kaydı bulunamadı.";
            addEvent(source, kindWord + " • KAYIT YOK • DEĞER GİZLENDİ",
                     TerminalTestEvent::Outcome::NotFound);
            return redraw();
        }
        const QString name = student->fullName();
        // The name and school number in the status reach the report too, as its last result.
        status_ = kindWord + " eşleşti: " + name + " • No: " + student->schoolNo.value_or("-");
        addEvent(source, kindWord + " • EŞLEŞTİ • " + name + " • DEĞER GİZLENDİ",
                 TerminalTestEvent::Outcome::Matched);
        redraw();
    };
    const auto failed = [this, source, kindWord, value = input.value](const Failure& failure) {
        // Cleaned once, before the message goes into either the status or the event, as both end
        // up in the report.
        const QString message = withoutValue(failure.message(), value);
        status_ = kindWord + " doğrulama hatası: " + message;
        addEvent(source, kindWord + " • HATA • " + message, TerminalTestEvent::Outcome::Failed);
        redraw();
    };
    // The outcome is drawn by its handler, which runs after this one.
    Task(this).onFailure(failed).finally([this] { isVerifying_ = false; }).run(lookUp, found);
}

// Starts afresh under the other rules. The key gap is given to the buffer when it is made, so a
// new buffer replaces the old one, and half an input typed under the former rules goes with it.
void TerminalDiagnosticScreen::setPinTerminalRules(bool isOn) {
    idleTimer_->stop();
    usesPinTerminalRules_ = isOn;
    forgetKeyTimes();
    buffer_ = CardReaderInputBuffer(CardReaderInputBuffer::maximumKeyGapFor(isOn));
    rulesToggle_->setHelp(rulesHelp(isOn));
    status_ = isOn ? "Şifre Terminali modu: 4 rakam PIN, diğer hızlı giriş kart."
                   : "Çağrı Ekranı modu: bütün geçerli hızlı girişler kart.";
    redraw();
}

// The buffer stays: submit() reads the choice only when the input ends, so text already typed
// follows the new one.
void TerminalDiagnosticScreen::setVerifiesPupil(bool isOn) {
    verifiesPupil_ = isOn;
    status_ = isOn ? "Kart/PIN öğrenci eşleşmesi kontrol edilecek; çağrı oluşturulmayacak."
                   : "Yalnız giriş türü sınıflandırılacak.";
    redraw();
}

void TerminalDiagnosticScreen::runSelfTest() {
    const ClassificationSelfTest outcome = runClassificationSelfTest();
    selfTest_ = outcome.summary;
    std::vector<TerminalTestEvent> lines;
    for (const ClassificationSelfTest::Line& line : outcome.lines) {
        using Outcome = TerminalTestEvent::Outcome;
        lines.push_back({"OTOMATİK", line.text, line.passed ? Outcome::Matched : Outcome::Failed});
    }
    // Added in one go to keep test 1 on top; added singly, each line would land above the one
    // before it.
    addEvents(lines);
    redraw();
}

// Empties the events and the input under way; the toggles and the self test's summary stay. The
// timer is stopped first, or it would submit the emptied buffer.
void TerminalDiagnosticScreen::clear() {
    idleTimer_->stop();
    events_.clear();
    buffer_.reset();
    forgetKeyTimes();
    status_ = "Test temizlendi.";
    redraw();
}

void TerminalDiagnosticScreen::addEvent(const QString& source, const QString& result,
                                        TerminalTestEvent::Outcome outcome) {
    addEvents({{Clock::now().format("HH:mm") + " • " + source, result, outcome}});
}

void TerminalDiagnosticScreen::addEvents(const std::vector<TerminalTestEvent>& newest) {
    // Newest first, so the surplus to drop is at the end: 48 events and 4 new ones make 52, and
    // the 2 oldest go.
    events_.insert(events_.begin(), newest.begin(), newest.end());
    if (events_.size() > eventLimit)
        events_.resize(eventLimit);
}

// Both go together, so that the next key is taken as a first one and shows "-" instead of the time
// since before the reset.
void TerminalDiagnosticScreen::forgetKeyTimes() {
    lastKeyTime_.reset();
    lastKeyGapMs_.reset();
}

TerminalDiagnosticFindings TerminalDiagnosticScreen::findings() const {
    QStringList events;
    for (const TerminalTestEvent& event : events_)
        events << event.text();
    return {
        .usesPinTerminalRules = usesPinTerminalRules_,
        .verifiesPupil = verifiesPupil_,
        .status = status_,
        .lastKeyGapMs = lastKeyGapMs_,
        .selfTest = selfTest_,
        .events = events,
    };
}

void TerminalDiagnosticScreen::copyReport() {
    copyToClipboard(this, terminalDiagnosticReport(findings(), Clock::now()),
                    "Terminal test raporu panoya kopyalandı.");
}

void TerminalDiagnosticScreen::saveReport() {
    const Timestamp now = Clock::now();
    // Put together before the task starts, so keys that arrive during the saving do not change it.
    // The same `now` dates the text and names the file.
    const QString report = terminalDiagnosticReport(findings(), now);
    Task(this)
        .busy(saveButton_)
        .failurePrefix("Terminal raporu kaydedilemedi:\n")
        .run([report, now] { return displayPath(saveTerminalDiagnosticReport(report, now)); },
             [this](const QString& path) {
                 showLastingNotice(this, "Terminal raporu kaydedildi:\n" + path, path);
             });
}

void TerminalDiagnosticScreen::redraw() {
    const QString gap = lastKeyGapMs_ ? QString::number(*lastKeyGapMs_) : "-";
    bufferText_->setText("Tampon: " + CardValuePrivacy::hiddenBuffer(buffer_.text()));
    lengthText_->setText("Karakter sayısı: " + QString::number(buffer_.text().size()));
    gapText_->setText("Son iki tuş aralığı: " + gap + " ms");
    setShown(spinner_, isVerifying_);
    statusText_->setText(status_);
    selfTestText_->setText(selfTest_);
    // The task's finally() clears the flag before the outcome's handler redraws, and that redraw
    // frees the toggle and hides the spinner.
    verifyToggle_->setEnabled(!isVerifying_);
    eventList_->setRecords(events_, eventRow);
}

} // namespace merovia
