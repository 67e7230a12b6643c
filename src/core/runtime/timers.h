#pragma once

#include "core/runtime/background.h"

#include <QTimer>

namespace merovia {

/// Calls `tick` once per period for as long as `owner` lives. The timer is answered so that it can be
/// stopped.
inline QTimer* every(std::chrono::milliseconds period, QObject* owner, Callback tick) {
    auto* timer = new QTimer(owner);
    timer->callOnTimeout(owner, std::move(tick));
    timer->start(period);
    return timer;
}

/// A timer that is not running yet and calls `expire` once after each `start`.
inline QTimer* oneShotTimer(QObject* owner, Callback expire) {
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->callOnTimeout(owner, std::move(expire));
    return timer;
}

} // namespace merovia
