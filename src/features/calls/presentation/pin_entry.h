#pragma once

#include "ui/buttons.h"
#include "ui/labels.h"

#include <QTimer>

class QBoxLayout;
class QGridLayout;

namespace merovia {

/// Hands a PIN on and calls `done` once the read has been handled, whatever came of it.
using PinSubmit = std::function<void(const QString& pin, Callback done)>;

/// The touch pad beside the last call, for a guardian who knows the pupil's PIN. It shows dots, never digits,
/// and calls at the fourth digit without waiting for the button.
class TouchPinPanel : public QWidget {
public:
    explicit TouchPinPanel(PinSubmit submit);

    /// The screen is handling a read: the pad takes nothing meanwhile.
    void setBusy(bool busy);

    /// For a narrow window.
    void setCompact(bool compact);

    /// Arranges the keys for a room of that height and gives back the height that the pad takes: all of it
    /// where four rows of keys fit, else the least that keeps every key a fingertip's size.
    int fitHeight(int height);

    /// Forgets digits entered and not sent, as when a call has been shown or nobody finished them in time.
    void clearEntry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Dots;

    bool isLocked() const { return busy_ || submitting_; }
    void press(const QString& key);
    void submit();
    void refresh();
    void arrange();
    void updateKeyHeights();
    int leastHeight() const;

    PinSubmit submit_;
    QString digits_;
    QTimer idleTimer_;
    bool busy_ = false;
    bool submitting_ = false;
    bool isCompact_ = false;
    bool isFlat_ = false;
    ui::Label* heading_;
    Dots* dots_;
    QBoxLayout* top_;
    QGridLayout* content_;
    QGridLayout* keyGrid_;
    QWidget* grid_;
    std::vector<QAbstractButton*> keys_;
    ui::Button* callButton_;
};

/// Asks for a PIN in a dialog. `onPin` gets the four digits; a cancelled dialog calls `onCancel`. A card read
/// into the dialog is dropped whole, and digits left standing are forgotten after a while.
void showPinEntryDialog(QWidget* owner, std::function<void(const QString& pin)> onPin, Callback onCancel);

} // namespace merovia
