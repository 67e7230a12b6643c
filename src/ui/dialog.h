#pragma once

#include "ui/buttons.h"
#include "ui/labels.h"
#include "ui/layout.h"

#include <QDate>
#include <QPointer>

class QScrollArea;

namespace merovia::ui {

/// A card over the dimmed window. It never blocks: the opener hands it a continuation. It deletes itself when
/// it closes, and goes without a word when its owner does, as when the session locks.
///
/// A dialog sets its content, then adds its buttons from left to right; its opener calls `open`.
class Dialog : public QWidget {
public:
    Dialog(QWidget* owner, const QString& title, int width = 480);

    void setTitle(const QString& title);

    /// A column that scrolls when the window is too low for it.
    void setContent(const Items& items);

    /// A button that dismisses the dialog.
    Button* addCancelButton(const QString& label = "Vazgeç");

    /// The emphasised button, which Enter presses from any field.
    Button* addDefaultButton(const QString& label, const QString& icon, Callback onPress);

    Button* addButton(Button* button);

    /// Escape always dismisses a dialog that is not busy; a click beside it does unless this is switched off.
    void setDismissedByOutsideClick(bool dismissed) { isDismissedByOutsideClick_ = dismissed; }

    /// Neither Escape nor a click beside it closes the dialog, only its own buttons: for what is shown once
    /// and lost when it closes.
    void setClosedOnlyByItsButtons() {
        isDismissedByOutsideClick_ = false;
        isDismissedByEscape_ = false;
    }

    /// Called when the dialog closes by Escape, a click beside it or its cancel button.
    void setOnDismissed(Callback onDismissed) { onDismissed_ = std::move(onDismissed); }

    void open();

    /// Closes the dialog once it has done its job. Its members stay valid until control is back in the event
    /// loop.
    void finish();

    /// Closes it as "no", unless one of its buttons is busy.
    void dismiss();

    QWidget* owner() const { return owner_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool forward) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void placeCard();

    QPointer<QWidget> owner_;
    int cardWidth_;
    Label* title_;
    Slot* content_;
    QScrollArea* scrollArea_;
    QBoxLayout* buttons_;
    QWidget* card_;
    Button* defaultButton_ = nullptr;
    QPointer<QWidget> earlierFocus_;
    bool isDismissedByOutsideClick_ = true;
    bool isDismissedByEscape_ = true;
    Callback onDismissed_;
};

struct Question {
    QString title;
    QString text;
    QString confirmLabel;
    QString cancelLabel = "Vazgeç";
    bool isDestructive = false;
};

/// Asks, and calls `onYes` only for yes.
void confirm(QWidget* owner, const Question& question, Callback onYes);

/// Tells something that must not slip by as a notice would.
void inform(QWidget* owner, const QString& title, const QString& message,
            const QString& closeLabel = "Tamam");

struct DateRange {
    QDate first = QDate(2000, 1, 1);
    QDate last = QDate(2100, 12, 31);
};

void pickDate(QWidget* owner, QDate initial, const DateRange& range, std::function<void(QDate)> onPicked,
              const QString& title = "Tarih seçin");

} // namespace merovia::ui
