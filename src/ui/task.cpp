/*
 * Takes an action of a screen from its button to its outcome. begin() marks the button busy and
 * disables the widgets, run() in the header copies the Task into both outcome callbacks, and
 * succeed() or fail() first calls end() to undo what begin() did. Settings have to be made before
 * run(), as later ones do not reach the copies.
 */
#include "ui/task.h"

#include "core/logging/runtime_log_service.h"
#include "ui/buttons.h"
#include "ui/notice.h"

namespace merovia::ui {

Task& Task::busy(Pressable* button, const QString& busyLabel) {
    button_ = button;
    busyLabel_ = busyLabel;
    return *this;
}

Task& Task::disables(const std::vector<QWidget*>& widgets) {
    disabled_.insert(disabled_.end(), widgets.begin(), widgets.end());
    return *this;
}

Task& Task::failurePrefix(const QString& prefix) {
    failurePrefix_ = prefix;
    return *this;
}

Task& Task::onFailure(FailureHandler handler) {
    onFailure_ = std::move(handler);
    return *this;
}

Task& Task::logAs(const QString& category, const QString& details) {
    logCategory_ = category;
    logDetails_ = details;
    return *this;
}

Task& Task::finally(Callback cleanUp) {
    cleanUp_ = std::move(cleanUp);
    return *this;
}

Task& Task::lane(Lane lane) {
    lane_ = lane;
    return *this;
}

bool Task::begin() {
    if (auto* button = static_cast<Pressable*>(button_.data())) {
        if (button->isBusy())
            return false;
        button->setBusy(true, busyLabel_);
    }
    // What was disabled already is someone else's to enable.
    std::erase_if(disabled_, [](const QWidget* widget) {
        // The attribute marks a widget disabled in its own right. One that is grey only through
        // its parent stays in the list.
        return !widget || widget->testAttribute(Qt::WA_ForceDisabled);
    });
    for (QWidget* widget : disabled_)
        widget->setEnabled(false);
    return true;
}

void Task::end() const {
    if (auto* button = static_cast<Pressable*>(button_.data()))
        button->setBusy(false);
    for (QWidget* widget : disabled_) {
        if (widget)
            widget->setEnabled(true);
    }
    // What the clean-up throws is caught here, so the result or failure is still handed on.
    runGuarded(owner_, cleanUp_);
}

void Task::succeed(const Callback& handOver) const {
    end();
    runGuarded(owner_, handOver);
}

void Task::fail(const Failure& failure) const {
    end();
    // A shown message is enough for the user, but what only the log is told must reach it.
    const bool isShownOnly = onFailure_ || !failurePrefix_.isEmpty();
    // With a category the failure is logged under it. With only a handler or a prefix it is logged
    // if it carries a detail, and with none of the three it is always logged.
    if (!logCategory_.isEmpty())
        RuntimeLogService::postError(logCategory_, failure, logDetails_);
    else if (!isShownOnly || !failure.detail().isEmpty())
        RuntimeLogService::postError("ASYNC", failure);

    if (onFailure_)
        runGuarded(owner_, [&] { onFailure_(failure); });
    else
        showFailure(owner_, failurePrefix_ + failure.message());
}

void runGuarded(QWidget* owner, const Callback& action) {
    // The action may destroy its owner, for instance by closing the screen. The pointer then turns
    // null, and the failure is logged without a notice.
    const QPointer<QWidget> survivor = owner;
    try {
        if (action)
            action();
    } catch (...) {
        const Failure failure = Failure::current();
        RuntimeLogService::postError("ASYNC", failure);
        if (survivor)
            showFailure(survivor, failure.message());
    }
}

} // namespace merovia::ui
