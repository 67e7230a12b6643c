/*
 * Runs the overdue message processing once at the start and then periodically. The check object is
 * a child of its owner, which ends its life.
 */
#include "features/admin/services/unanswered_message_check.h"

#include "core/runtime/periods.h"
#include "core/runtime/timers.h"
#include "features/messages/data/teacher_message_repository.h"

namespace merovia {

void UnansweredMessageCheck::start(QObject* owner) {
    auto* check = new UnansweredMessageCheck(owner);
    every(periods().overdueCheck, check, [check] { check->run(); });
    check->run();
}

void UnansweredMessageCheck::run() {
    // Sets the flag and tests its old value in one step, so a tick during a running pass is
    // dropped. Both callbacks clear it.
    if (std::exchange(isRunning_, true))
        return;
    Background::run(
        this, [] { TeacherMessageRepository().processOverdueMessages(); },
        [this] {
            isRunning_ = false;
            log_.succeeded();
        },
        [this](const Failure& failure) {
            isRunning_ = false;
            log_.failed(failure);
        });
}

} // namespace merovia
