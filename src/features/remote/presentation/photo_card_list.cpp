/*
 * Loads pupils' photos as their cards are painted. paintEvent() asks the cache for each visible
 * card that still lacks a picture; the cache answers from memory or starts a background request
 * and returns null. When the answer is in, keep() stores it and calls onArrival_, and a later
 * paint puts the photo on the card.
 */
#include "features/remote/presentation/photo_card_list.h"

#include "base/images.h"

namespace merovia {
namespace {

constexpr int thumbnailEdge = 80;

/// Scrolling through the whole school must leave workers for the call poll.
constexpr int maximumPendingRequests = 4;

QImage thumbnailOf(const QByteArray& bytes) {
    const QImage photo = decodeImage(bytes);
    if (photo.isNull())
        return photo;
    // The longer edge becomes 80: a photo of 400 by 200 shrinks to 80 by 40.
    return photo.scaled(thumbnailEdge, thumbnailEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

RemotePhotoCache::RemotePhotoCache(QObject* parent, RemoteApi api, Callback onArrival)
    : QObject(parent), api_(std::move(api)), onArrival_(std::move(onArrival)) {}

QPixmap RemotePhotoCache::photoOf(Id studentId) {
    if (const auto known = photos_.find(studentId); known != photos_.end())
        return known->second;
    // Nothing is noted for this pupil, so a later paint can ask again once a request has ended.
    if (pendingRequests_ == maximumPendingRequests)
        return {};
    ++pendingRequests_;
    // The empty entry marks the photo as asked for; without it, each paint during the request
    // would start another.
    photos_.emplace(studentId, QPixmap());
    // The worker decodes and shrinks to a QImage; the QPixmap is left to keep(), as Qt ties
    // pixmaps to the GUI thread.
    Background::run(
        this, [api = api_, studentId] { return thumbnailOf(api.studentPhoto(studentId)); },
        [this, studentId](const QImage& photo) { keep(studentId, photo); },
        [this, studentId](const Failure&) { keep(studentId, {}); }, Lane::Devices);
    return {};
}

// Failures end here too, with a null image, so that their place among the pending requests is
// freed.
void RemotePhotoCache::keep(Id studentId, const QImage& photo) {
    --pendingRequests_;
    photos_[studentId] = QPixmap::fromImage(photo);
    onArrival_();
}

void PhotoCardList::setPhotoRows(std::vector<Row> rows) {
    std::vector<ui::CardRow> cards;
    // pupils_ runs parallel to the rows given to setRows(), and addPhoto() reads both by the same
    // index.
    pupils_.clear();
    for (Row& row : rows) {
        cards.push_back(std::move(row.card));
        pupils_.push_back(row.photoOf);
    }
    setRows(std::move(cards));
}

void PhotoCardList::paintEvent(QPaintEvent* event) {
    // indexAt() gives row -1 where there is no card, hence the lower bound of 0.
    for (int position = std::max(indexAt({0, 0}).row(), 0); position < shownCount(); ++position) {
        if (visualRect(model()->index(position, 0)).top() >= viewport()->height())
            break;
        addPhoto(position);
    }
    CardList::paintEvent(event);
}

void PhotoCardList::addPhoto(int position) {
    // A position among the shown cards is not an index into pupils_ when some cards are hidden.
    const size_t index = shownIndices()[position];
    if (!pupils_[index] || !shownRow(position).picture.isNull())
        return;
    ui::CardRow card = shownRow(position);
    card.picture = photos_->photoOf(*pupils_[index]);
    if (!card.picture.isNull())
        updateRow(index, std::move(card));
}

} // namespace merovia
