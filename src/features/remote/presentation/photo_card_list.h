#pragma once

#include "features/remote/services/remote_api.h"
#include "ui/card_list.h"

#include <map>

namespace merovia {

/// The pupils' photos of one sign-in, each asked for once and kept small, in memory alone.
class RemotePhotoCache : public QObject {
public:
    RemotePhotoCache(QObject* parent, RemoteApi api, Callback onArrival);

    /// Null until the photo has arrived, and for good when the server does not hand it out.
    QPixmap photoOf(Id studentId);

private:
    void keep(Id studentId, const QImage& photo);

    RemoteApi api_;
    Callback onArrival_;
    std::map<Id, QPixmap> photos_;
    int pendingRequests_ = 0;
};

/// A card list that fetches a pupil's photo only when the card comes into view.
class PhotoCardList : public ui::CardList {
public:
    struct Row {
        ui::CardRow card;
        std::optional<Id> photoOf;
    };

    explicit PhotoCardList(RemotePhotoCache* photos) : photos_(photos) {}

    void setPhotoRows(std::vector<Row> rows);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addPhoto(int position);

    RemotePhotoCache* photos_;
    std::vector<std::optional<Id>> pupils_;
};

} // namespace merovia
