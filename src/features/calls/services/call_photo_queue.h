#pragma once

#include "features/calls/services/call_photo_service.h"

#include <QImage>
#include <QObject>

#include <deque>
#include <functional>

namespace merovia {

/// The desk photos of new calls, taken a few at a time. A camera that hangs or is overloaded holds each photo
/// for seconds, while guardians may come every few tenths of a second. When more photos wait than the camera
/// can take, the one that has waited longest is skipped and its call says so: the photos that are taken are
/// then of the guardians who are still at the desk.
class CallPhotoQueue : public QObject {
public:
    static constexpr int capturesAtOnce = 3;
    static constexpr int waitingLimit = 3;

    /// Decodes a picture for the card, on the worker that took it.
    using PictureLoader = std::function<QImage(const OptionalText& path)>;

    /// Gets each photo's outcome on the UI thread, with the decoded picture when it replaces the one shown.
    using Delivery = std::function<void(Id callId, const CallPhoto& photo, const QImage& picture)>;

    CallPhotoQueue(QObject* parent, PictureLoader loadPicture, Delivery deliver);

    /// Photos that are still waiting when the queue goes are skipped.
    ~CallPhotoQueue() override;

    void take(Id callId, const Student& student);

private:
    struct Photo {
        Id callId;
        Student student;
    };

    void startNext();
    void skip(const Photo& photo);

    PictureLoader loadPicture_;
    Delivery deliver_;
    std::deque<Photo> waiting_;
    int running_ = 0;
};

} // namespace merovia
