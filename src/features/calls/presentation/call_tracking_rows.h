#pragma once

#include "features/calls/domain/call_queue_item.h"
#include "ui/card_row.h"

namespace merovia {

/// How long ago a call was opened, as its card says it: "59 sn önce", "1 dk önce".
QString callElapsedText(const Timestamp& createdAt, const Timestamp& now);

/// How long a finished call stood open: "1 sa 5 dk", "12 dk", "45 sn".
QString callDurationText(const Timestamp& createdAt, const Timestamp& completedAt);

/// What the card of an open call does with its buttons.
struct OpenCallActions {
    std::function<void(const CallQueueItem&, const QString& status)> move;
    std::function<void(const CallQueueItem&)> cancel; ///< after it is confirmed
    bool isEnabled = true;                            ///< false while a status move runs
};

ui::CardRow openCallRow(const CallQueueItem& call, const Timestamp& now, const OpenCallActions& actions);

ui::CardRow finishedCallRow(const CallQueueItem& call);

} // namespace merovia
