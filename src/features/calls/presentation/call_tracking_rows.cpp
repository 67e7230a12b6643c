/*
 * Turns queued calls into the card rows of the tracking list, one builder for open calls and one
 * for finished calls. Both share the school number line, while the open row adds action buttons
 * and the time waited, and the finished row takes its look from the status and adds how long the
 * call took. Nothing is stored here: the current time and the actions come from the caller.
 */
#include "features/calls/presentation/call_tracking_rows.h"

#include "features/calls/domain/call_status.h"

namespace merovia {

using namespace ui;

namespace {

QString schoolNumberLine(const CallQueueItem& call) {
    return call.classLabel() + " • No: " + (call.schoolNo.isEmpty() ? "-" : call.schoolNo);
}

/// The look of a finished call's status.
ChipContent finishedChip(const QString& status) {
    const QString label = CallStatus::label(status);
    if (status == CallStatus::delivered)
        return {label, theme::success, "done_all"};
    if (status == CallStatus::cancelled)
        return {label, theme::warning, "cancel"};
    if (status == CallStatus::expired)
        return {label, theme::muted, "timer_off"};
    // A status that matches none of the above still gets its label, with a neutral look.
    return {label, theme::primary, "history"};
}

} // namespace

QString callElapsedText(const Timestamp& createdAt, const Timestamp& now) {
    const auto elapsed = now - createdAt;
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(elapsed).count();
    if (minutes < 1) {
        const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
        // A creation time ahead of `now` gives a negative span, which the clamp shows as 0
        // seconds. From 60 seconds on, whole minutes are shown without hours, so three hours read
        // as 180.
        return QString::number(std::clamp<qint64>(seconds, 0, 59)) + " sn önce";
    }
    return QString::number(minutes) + " dk önce";
}

QString callDurationText(const Timestamp& createdAt, const Timestamp& completedAt) {
    const auto duration = completedAt - createdAt;
    const qint64 hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    if (hours > 0)
        return QString("%1 sa %2 dk").arg(hours).arg(minutes - 60 * hours);
    if (minutes > 0)
        return QString("%1 dk").arg(minutes);
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    return QString::number(std::clamp<qint64>(seconds, 0, 59)) + " sn";
}

CardRow openCallRow(const CallQueueItem& call, const Timestamp& now, const OpenCallActions& actions) {
    const bool isPreparing = call.status == CallStatus::preparing;
    const QColor color = isPreparing ? theme::warning : theme::primary;
    const QString icon = isPreparing ? "directions_walk" : "campaign";

    std::vector<RowAction> buttons;
    // A call already being prepared has no need of this button; any other status gets it, along
    // with the waiting look.
    if (!isPreparing)
        buttons.push_back({"Hazırlanıyor", "directions_walk",
                           [=] { actions.move(call, CallStatus::preparing); }, ButtonKind::Outlined,
                           theme::warning, actions.isEnabled});
    buttons.push_back({"Teslim edildi", "how_to_reg", [=] { actions.move(call, CallStatus::delivered); },
                       ButtonKind::Tonal, theme::success, actions.isEnabled});
    buttons.push_back({"İptal", "close", [=] { actions.cancel(call); }, ButtonKind::Text, theme::danger,
                       actions.isEnabled});

    return {
        .icon = icon,
        .color = color,
        .stripeWidth = 4,
        .title = call.studentFullName,
        .chips = {{CallStatus::label(call.status), color,
                   isPreparing ? "hourglass_top" : "notifications_active"}},
        .lines = {schoolNumberLine(call), call.targetUnit + " • " + callElapsedText(call.createdAt, now)},
        .actions = std::move(buttons),
        .iconButtonPlaces = 0,
        .searchText = call.studentFullName,
        .key = QString("%1 %2").arg(call.id).arg(call.status),
    };
}

CardRow finishedCallRow(const CallQueueItem& call) {
    QString when = call.createdAt.toDisplay();
    // Without a completion time the line shows just when the call was made.
    if (call.completedAt)
        when += " • " + callDurationText(call.createdAt, *call.completedAt);
    const ChipContent chip = finishedChip(call.status);
    return {
        .icon = chip.icon,
        .color = chip.color,
        .title = call.studentFullName,
        .chips = {chip},
        .lines = {schoolNumberLine(call), when},
        .isDimmed = call.status != CallStatus::delivered,
        .searchText = call.studentFullName,
        .key = QString::number(call.id),
    };
}

} // namespace merovia
