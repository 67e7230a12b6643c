/*
 * Runs a one-shot timer that pointer presses and moves, seen through an event filter, keep
 * starting again.
 */
#include "features/admin/presentation/inactivity_lock.h"

#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "features/security/data/security_settings_repository.h"

#include <QCoreApplication>

namespace merovia {

InactivityLock::InactivityLock(QObject* owner, Callback onExpired)
    : QObject(owner),
      timer_(oneShotTimer(this, std::move(onExpired))),
      minutes_(SecuritySettings::defaultTimeoutMinutes) {
    // Installed on the application, the filter sees events for all its widgets, dialogs included.
    QCoreApplication::instance()->installEventFilter(this);
    restart();
}

void InactivityLock::setMinutes(int minutes) {
    minutes_ = minutes;
    restart();
}

void InactivityLock::restart() {
    timer_->start(minutes_ * periods().inactivityMinute);
}

bool InactivityLock::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)
        restart();
    // Returning false lets the event go on to its receiver; true would swallow it.
    return false;
}

} // namespace merovia
