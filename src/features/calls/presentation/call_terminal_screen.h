#pragma once

#include "core/input/card_reader_input_buffer.h"
#include "core/input/reader_key_guard.h"
#include "features/announcements/services/windows_announcement_service.h"
#include "features/calls/domain/card_read_result.h"
#include "features/calls/presentation/last_call_card.h"
#include "ui/page.h"

#include <QElapsedTimer>
#include <QTimer>

#include <deque>

namespace merovia {

class CallPhotoQueue;
class CallService;
class StatusPanel;
class SystemHeader;
class TouchPinPanel;

/// The home screen of the call computer and of the PIN terminal. It listens to the card reader all the time,
/// takes PINs on its pad and in a dialog, turns every read into a call and shows the pupil large enough to be
/// read from across the entrance hall. The announcement and the desk photo of a new call follow without
/// holding up the next read.
class TavrinEkrani : public ui::Page {
public:
    /// `lacksSchoolNetwork` tells whether the teachers cannot be reached from this desk, for as long as the
    /// screen is shown.
    explicit TavrinEkrani(bool pinTerminal, std::function<bool()> lacksSchoolNetwork = {});
    ~TavrinEkrani() override;

    const LastCallState& lastCall() const { return lastCall_; }
    bool isBusy() const { return busy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct ReadOutcome;

    /// Whether the key is a card reader's that must go no further.
    bool handleHardwareKeyEvent(QObject* receiver, const QKeyEvent& event);
    void startIdleTimer(std::chrono::milliseconds delay);
    void idleTimeElapsed();
    void submitReaderValue();
    bool canTakeReaderInput() const;

    template <typename Read>
    static ReadOutcome readOnWorker(Read read, const QString& category, const QString& details);

    void processCard(const QString& value);
    void processPin(const QString& pin, Callback done = {});
    void showOutcome(const ReadOutcome& outcome, const QString& accessMethod);
    void showFailedRead(const QString& accessMethod, const QString& message);
    void endRead();
    void setBusy(bool busy);

    void announce(const Student& student);
    void announceNext();
    void capturePhotoForCall(const CardReadResult& result);
    void showPhotoOfCall(Id callId, const OptionalText& path, const QImage& photo, const QString& caption);

    void showPinDialog();
    void openCallTracking();
    void pauseReaderCapture();
    void requestReaderFocus();
    void loadCameraStatus();
    void showSchoolNetwork();

    bool pinTerminal_;
    std::function<bool()> lacksSchoolNetwork_;
    std::shared_ptr<CallService> service_;
    WindowsAnnouncementService announcer_; ///< one queue, so that announcements never talk over each other
    std::deque<Student> pendingAnnouncements_;
    bool isAnnouncing_ = false;
    CardReaderInputBuffer readerInput_;
    std::chrono::milliseconds idleDelay_;
    QTimer idleTimer_;
    QElapsedTimer idleSince_;
    std::chrono::milliseconds armedFor_{};
    bool hasWaitedForLateKeys_ = false;
    bool busy_ = false;
    bool paused_ = false;
    bool cameraReady_ = false;
    bool isTrackingOpen_ = false;
    ReaderKeyGuard overTracking_; ///< keeps the reader's keys from the tracking screen
    LastCallState lastCall_;
    CallPhotoQueue* photos_;

    SystemHeader* header_;
    StatusPanel* statusPanel_;
    SonCagriKarti* lastCallCard_;
    TouchPinPanel* pad_;
};

} // namespace merovia
