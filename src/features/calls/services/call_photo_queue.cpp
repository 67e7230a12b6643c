#include "features/calls/services/call_photo_queue.h"

#include "core/runtime/background.h"

namespace merovia {

CallPhotoQueue::CallPhotoQueue(QObject* parent, PictureLoader loadPicture, Delivery deliver)
    : QObject(parent), loadPicture_(std::move(loadPicture)), deliver_(std::move(deliver)) {}

CallPhotoQueue::~CallPhotoQueue() {
    for (const Photo& photo : waiting_) {
        Background::run(
            nullptr, [photo] { CallPhotoService::skip(photo.callId); }, Callback(), FailureHandler());
    }
}

void CallPhotoQueue::take(Id callId, const Student& student) {
    if (running_ == capturesAtOnce && std::ssize(waiting_) == waitingLimit) {
        skip(waiting_.front());
        waiting_.pop_front();
    }
    waiting_.push_back({callId, student});
    startNext();
}

void CallPhotoQueue::startNext() {
    if (running_ == capturesAtOnce || waiting_.empty())
        return;
    const Photo photo = waiting_.front();
    waiting_.pop_front();
    ++running_;
    const auto finished = [this] {
        --running_;
        startNext();
    };
    Background::run(
        this,
        [photo, loadPicture = loadPicture_] {
            const CallPhoto taken = CallPhotoService::take(photo.callId, photo.student);
            return std::pair(taken, taken.replacesPicture ? loadPicture(taken.path) : QImage());
        },
        [this, finished, callId = photo.callId](const std::pair<CallPhoto, QImage>& taken) {
            finished();
            deliver_(callId, taken.first, taken.second);
        },
        [finished](const Failure&) { finished(); }, Lane::Devices);
}

void CallPhotoQueue::skip(const Photo& photo) {
    // Recorded apart from the camera's workers, which are all waiting for it.
    Background::run(
        this, [photo] { return CallPhotoService::skip(photo.callId); },
        [this, callId = photo.callId](const CallPhoto& skipped) { deliver_(callId, skipped, QImage()); },
        [](const Failure&) {});
}

} // namespace merovia
