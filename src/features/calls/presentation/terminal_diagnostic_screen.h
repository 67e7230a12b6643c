#pragma once

#include "core/input/card_reader_input_buffer.h"
#include "core/input/terminal_input_classifier.h"
#include "features/calls/presentation/terminal_diagnostic_report.h"
#include "ui/card_list.h"
#include "ui/choice_fields.h"
#include "ui/page.h"

class QKeyEvent;
class QTimer;

namespace merovia {

struct Student;

/// One entry of the terminal test's list: how an input was submitted and what came of it.
struct TerminalTestEvent {
    enum class Outcome { Taken, Matched, NotFound, Failed };

    QString head;   ///< "14:05 • ENTER", or "OTOMATİK" for the self-test
    QString result; ///< "KART • EŞLEŞTİ • Elif Yılmaz • DEĞER GİZLENDİ"
    Outcome outcome = Outcome::Taken;

    QString text() const { return head + " • " + result; }
};

/// Tests a terminal's card reader and PIN keyboard without calling anybody: it collects keys as the call
/// screen does, tells how each finished input would be taken and, if asked, whose it is. It never shows or
/// records what was typed, only how long it was and how it was taken.
class TerminalDiagnosticScreen : public ui::Page {
public:
    TerminalDiagnosticScreen();
    ~TerminalDiagnosticScreen() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takesKeysFrom(QObject* receiver) const;
    void handleKey(const QKeyEvent& event);
    void submit(const QString& source);
    void verify(const TerminalInput& input, const QString& source, const QString& kindWord);
    void setPinTerminalRules(bool isOn);
    void setVerifiesPupil(bool isOn);
    void runSelfTest();
    void clear();
    void addEvent(const QString& source, const QString& result, TerminalTestEvent::Outcome outcome);
    void addEvents(const std::vector<TerminalTestEvent>& newest);
    void forgetKeyTimes();
    TerminalDiagnosticFindings findings() const;
    void copyReport();
    void saveReport();
    void redraw();

    CardReaderInputBuffer buffer_;
    QTimer* idleTimer_;
    bool usesPinTerminalRules_ = true;
    bool verifiesPupil_ = true;
    bool isVerifying_ = false;
    std::optional<CardReaderInputBuffer::KeyTime> lastKeyTime_;
    std::optional<qint64> lastKeyGapMs_;
    QString status_ = "Henüz giriş yapılmadı.";
    QString selfTest_ = "Otomatik sınıflandırma testi çalıştırılmadı.";
    std::vector<TerminalTestEvent> events_; ///< newest first

    ui::Button* saveButton_;
    ui::Toggle* rulesToggle_;
    ui::Toggle* verifyToggle_;
    ui::Label* selfTestText_;
    ui::Label* bufferText_;
    ui::Label* lengthText_;
    ui::Label* gapText_;
    QWidget* spinner_;
    ui::Label* statusText_;
    ui::CardList* eventList_;
};

} // namespace merovia
