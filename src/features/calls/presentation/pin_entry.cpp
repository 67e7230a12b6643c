#include "features/calls/presentation/pin_entry.h"

#include "base/text.h"
#include "core/input/reader_key_guard.h"
#include "core/runtime/periods.h"
#include "ui/cards.h"
#include "ui/dialog.h"
#include "ui/text_fields.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace merovia {
namespace {

constexpr int pinLength = 4;
/// A fingertip: a smaller key takes the taps meant for its neighbours.
constexpr int minimumKeySize = 44;
constexpr const char* clearKey = "SİL";
constexpr const char* backKey = "⌫";

/// A large key of the pad, painted like the kit's buttons but with room for a thumb.
class PadKey : public ui::Pressable {
public:
    PadKey(const QString& label, Callback onPress) : Pressable(std::move(onPress)) {
        setText(label);
        setAccessibleName(label == backKey ? "Son rakamı sil" : label);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(minimumKeySize, minimumKeySize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::ButtonFace::State look = state();
        const bool isDigit = text().size() == 1 && text().front().isDigit();
        QColor fill = isDigit ? ui::theme::surface : ui::theme::tint(ui::theme::primary, 0.08);
        if (look.pressed)
            fill = ui::theme::tint(ui::theme::primary, 0.22);
        else if (look.hovered && look.enabled)
            fill = ui::theme::tint(ui::theme::primary, 0.12);
        if (!look.enabled)
            fill = ui::theme::page;
        ui::paintBox(painter, rect().adjusted(1, 1, -1, -1), ui::theme::cardRadius, fill,
                     look.enabled ? ui::theme::outline : ui::theme::divider);
        const int pixels = std::clamp(height() * (isDigit ? 2 : 1) / 5, 14, 40);
        ui::paintLine(painter, rect(), text(),
                      ui::theme::font(pixels, isDigit ? QFont::DemiBold : QFont::Bold),
                      look.enabled ? (isDigit ? ui::theme::ink : ui::theme::primary) : ui::theme::disabled,
                      Qt::AlignCenter);
    }
};

} // namespace

/// Four dots, as many filled as digits are entered.
class TouchPinPanel::Dots : public QWidget {
public:
    Dots() {
        setFixedHeight(34);
        setAccessibleName("Girilen rakamlar");
        setCompact(false);
    }

    /// Smaller dots, closer together, beside the heading of a short pad.
    void setCompact(bool compact) {
        dot_ = compact ? 18 : 22;
        gap_ = compact ? 12 : 22;
        setMinimumWidth(pinLength * dot_ + (pinLength - 1) * gap_);
        update();
    }

    void setFilled(int filled) {
        filled_ = filled;
        setAccessibleDescription(QString("%1 / %2").arg(filled).arg(pinLength));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int dot = dot_;
        const int gap = gap_;
        const int left = (width() - pinLength * dot - (pinLength - 1) * gap) / 2;
        for (int index = 0; index < pinLength; ++index) {
            const QRect area(left + index * (dot + gap), (height() - dot) / 2, dot, dot);
            painter.setPen(QPen(ui::theme::primary, 2));
            painter.setBrush(index < filled_ ? QBrush(ui::theme::primary) : Qt::NoBrush);
            painter.drawEllipse(area.adjusted(1, 1, -1, -1));
        }
    }

private:
    int filled_ = 0;
    int dot_ = 22;
    int gap_ = 22;
};

TouchPinPanel::TouchPinPanel(PinSubmit submit) : submit_(std::move(submit)) {
    using namespace ui;
    auto* heading = new Label("ŞİFRE GİRİŞİ");
    heading_ = heading;
    heading->setFont(theme::font(20, QFont::Bold));
    heading->colored(theme::navy);
    heading->centered();
    dots_ = new Dots;

    grid_ = new QWidget;
    keyGrid_ = new QGridLayout(grid_);
    keyGrid_->setContentsMargins(0, 0, 0, 0);
    keyGrid_->setSpacing(10);
    const QStringList labels = {"1", "2", "3", "4", "5", "6", "7", "8", "9", clearKey, "0", backKey};
    for (const QString& label : labels)
        keys_.push_back(new PadKey(label, [this, label] { press(label); }));
    grid_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    grid_->installEventFilter(this);

    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { clearEntry(); });

    callButton_ = filledButton("ÖĞRENCİYİ ÇAĞIR", "campaign", [this] { this->submit(); });
    callButton_->setMinimumHeight(54);
    callButton_->setFont(theme::font(18, QFont::Bold));

    top_ = column({heading, dots_}, 14);
    content_ = new QGridLayout;
    content_->setContentsMargins(20, 18, 20, 20);
    auto* card = new Card(content_, 0);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    arrange();
    refresh();
}

void TouchPinPanel::setCompact(bool compact) {
    if (compact == isCompact_)
        return;
    isCompact_ = compact;
    arrange();
}

int TouchPinPanel::fitHeight(int height) {
    isFlat_ = false;
    arrange();
    if (leastHeight() <= height)
        return height;
    isFlat_ = true;
    arrange();
    return leastHeight();
}

void TouchPinPanel::arrange() {
    const bool compact = isCompact_ || isFlat_;
    // On a narrow window the heading, which says what the keys are for, moves beside the dots and the rest
    // closes up. Where even then four rows of keys of a fingertip's height find no room, the keys lie in two
    // rows of six, with the heading, the dots and the button beside them.
    top_->setDirection(isCompact_ && !isFlat_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    top_->setSpacing(isFlat_ ? 6 : compact ? 12 : 14);
    heading_->setFont(ui::theme::font(compact ? 16 : 20, QFont::Bold));
    heading_->setAlignment(isCompact_ && !isFlat_ ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    heading_->setSizePolicy(compact ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Preferred);
    dots_->setCompact(compact);
    const int margin = compact ? 12 : 20;
    content_->setContentsMargins(margin, compact ? 10 : 18, margin, margin);
    content_->setSpacing(compact ? 8 : 14);
    keyGrid_->setSpacing(compact ? 6 : 10);
    callButton_->setMinimumHeight(compact ? minimumKeySize : 54);
    callButton_->setFont(ui::theme::font(compact ? 16 : 18, QFont::Bold));

    content_->removeItem(top_);
    content_->removeWidget(grid_);
    content_->removeWidget(callButton_);
    for (int line = 0; line < 3; ++line) {
        content_->setRowStretch(line, 0);
        content_->setColumnStretch(line, 0);
    }
    if (isFlat_) {
        content_->addLayout(top_, 0, 0, Qt::AlignTop);
        content_->addWidget(callButton_, 1, 0, Qt::AlignBottom);
        content_->addWidget(grid_, 0, 1, 2, 1);
        content_->setColumnStretch(1, 1);
    } else {
        content_->addLayout(top_, 0, 0);
        content_->addWidget(grid_, 1, 0);
        content_->addWidget(callButton_, 2, 0);
        content_->setRowStretch(1, 1);
    }
    const int columns = isFlat_ ? 6 : 3;
    for (size_t index = 0; index < keys_.size(); ++index) {
        keyGrid_->removeWidget(keys_[index]);
        keyGrid_->addWidget(keys_[index], int(index) / columns, int(index) % columns);
    }
    updateKeyHeights();
}

int TouchPinPanel::leastHeight() const {
    // Asked for right after a change, before Qt has looked at the card again.
    content_->invalidate();
    return content_->minimumSize().height();
}

void TouchPinPanel::updateKeyHeights() {
    // A maximum rather than a fixed height, so that the keys never hold the pad larger than its room.
    const int rows = isFlat_ ? 2 : 4;
    const int keyHeight = std::clamp(grid_->height() / rows - 24, minimumKeySize, 90);
    for (QAbstractButton* key : keys_)
        key->setMaximumHeight(keyHeight);
}

void TouchPinPanel::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

void TouchPinPanel::clearEntry() {
    idleTimer_.stop();
    // Digits on their way to a call are the pad's own read, which empties the pad when it ends.
    if (submitting_)
        return;
    digits_.clear();
    refresh();
}

void TouchPinPanel::press(const QString& key) {
    if (isLocked())
        return;
    if (key == clearKey) {
        digits_.clear();
    } else if (key == backKey) {
        digits_.chop(1);
    } else if (digits_.size() < pinLength) {
        digits_ += key;
        if (digits_.size() == pinLength) {
            refresh();
            return submit();
        }
    }
    // Digits that nobody finishes would be joined to the next guardian's.
    if (digits_.isEmpty())
        idleTimer_.stop();
    else
        idleTimer_.start(periods().pinEntryIdle);
    refresh();
}

void TouchPinPanel::submit() {
    if (isLocked() || digits_.size() != pinLength)
        return;
    idleTimer_.stop();
    submitting_ = true;
    refresh();
    const QPointer<TouchPinPanel> self(this);
    const auto finished = [self] {
        if (!self)
            return;
        self->digits_.clear();
        self->submitting_ = false;
        self->refresh();
    };
    try {
        submit_(digits_, finished);
    } catch (...) {
        finished();
        throw;
    }
}

void TouchPinPanel::refresh() {
    dots_->setFilled(static_cast<int>(digits_.size()));
    for (QAbstractButton* key : keys_)
        key->setEnabled(!isLocked());
    callButton_->setText(isLocked() ? "ÇAĞRI OLUŞTURULUYOR" : "ÖĞRENCİYİ ÇAĞIR");
    callButton_->setIconName(isLocked() ? "hourglass_top" : "campaign");
    callButton_->setEnabled(!isLocked() && digits_.size() == pinLength);
}

bool TouchPinPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::Resize)
        updateKeyHeights();
    return QWidget::eventFilter(watched, event);
}

namespace {

/// Asks for the four digits. Other characters never get in, and the fourth digit sends the PIN at once. A
/// card held to the reader meanwhile types into the field too: its keys are dropped, and what it had typed
/// is taken out again.
class PinEntryDialog : public ui::Dialog {
public:
    PinEntryDialog(QWidget* owner, std::function<void(const QString& pin)> onPin)
        : Dialog(owner, "4 Haneli PIN ile Çağır", 420), onPin_(std::move(onPin)) {
        field_ = ui::pinField({
            .label = "Öğrenci PIN’i",
            .icon = "pin",
            .onChange =
                [this](const QString& value) {
                    if (value.isEmpty())
                        idleTimer_.stop();
                    else
                        idleTimer_.start(periods().pinEntryIdle);
                    if (value.size() == pinLength)
                        submit();
                },
            .onSubmit = [this] { submit(); },
        });
        QLineEdit* edit = field_->lineEdit();
        edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData |
                                  Qt::ImhNoAutoUppercase);
        edit->setStyleSheet("lineedit-password-character: 8226;");
        // Installed after the field's own filter, so that it sees each key first.
        edit->installEventFilter(this);
        setContent({field_});
        cancel_ = addCancelButton();
        call_ = addDefaultButton("Çağır", "campaign", [this] { submit(); });
        setDismissedByOutsideClick(false);

        // Digits that nobody finishes would be joined to the next guardian's.
        idleTimer_.setSingleShot(true);
        connect(&idleTimer_, &QTimer::timeout, this, [this] { field_->setValue({}); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_->lineEdit() && event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (!key.isAutoRepeat()) {
                const ReaderKeyGuard::Verdict verdict = readerGuard_.judge(key);
                if (verdict == ReaderKeyGuard::Verdict::readerFound) {
                    idleTimer_.stop();
                    field_->setValue({});
                }
                if (verdict != ReaderKeyGuard::Verdict::person)
                    return true;
            }
        }
        return Dialog::eventFilter(watched, event);
    }

private:
    void submit() {
        const QString pin = field_->trimmed();
        if (submitted_ || !isFourDigits(pin))
            return;
        submitted_ = true;
        cancel_->setEnabled(false);
        call_->setEnabled(false);
        field_->lineEdit()->clearFocus();
        finish();
        onPin_(pin);
    }

    std::function<void(const QString& pin)> onPin_;
    ReaderKeyGuard readerGuard_;
    QTimer idleTimer_;
    ui::TextField* field_;
    ui::Button* cancel_;
    ui::Button* call_;
    bool submitted_ = false;
};

} // namespace

void showPinEntryDialog(QWidget* owner, std::function<void(const QString& pin)> onPin, Callback onCancel) {
    auto* dialog = new PinEntryDialog(owner, std::move(onPin));
    dialog->setOnDismissed(std::move(onCancel));
    dialog->open();
}

} // namespace merovia
