#pragma once

#include "core/runtime/background.h"

#include <QPointer>
#include <QWidget>

namespace merovia::ui {

class Pressable;

/// Runs an action of a screen on a worker, and looks after its button and its failure:
///
///     Task(this)
///         .busy(saveButton_, "Kaydediliyor...")
///         .failurePrefix("Kaydedilemedi: ")
///         .run([student] { return StudentRepository().save(student); }, [this](Id id) { saved(id); });
///
/// The work captures values, never `this`. Everything else runs on the UI thread, and only while the owner
/// lives. A failure that nothing here provides for is logged under "ASYNC" and shown as a notice.
class Task {
public:
    explicit Task(QWidget* owner) : owner_(owner) {}

    /// The button shows that it is busy until the work ends. While it does, `run` does nothing.
    Task& busy(Pressable* button, const QString& busyLabel = {});

    /// These are disabled until the work ends.
    Task& disables(const std::vector<QWidget*>& widgets);

    /// A failure is shown as a notice, after this text.
    Task& failurePrefix(const QString& prefix);

    /// A failure goes to this function instead of a notice.
    Task& onFailure(FailureHandler handler);

    /// A failure is also written to the error log under this code.
    Task& logAs(const QString& category, const QString& details = {});

    /// Runs when the work ends either way, before its result or failure is handed on.
    Task& finally(Callback cleanUp);

    /// The work waits on a device or a peer, or is one of the desk's reads.
    Task& lane(Lane lane);

    template <typename Work, typename OnDone>
    void run(Work work, OnDone onDone) {
        if (!begin())
            return;
        const auto succeed = [task = *this,
                              onDone = std::move(onDone)]<typename... Result>(Result&&... result) mutable {
            task.succeed([&] { onDone(std::forward<Result>(result)...); });
        };
        Background::run(
            owner_, std::move(work), succeed, [task = *this](const Failure& failure) { task.fail(failure); },
            lane_);
    }

    template <typename Work>
    void run(Work work) {
        run(std::move(work), [](const auto&...) {});
    }

private:
    bool begin();
    void end() const;
    void succeed(const Callback& handOver) const;
    void fail(const Failure& failure) const;

    QWidget* owner_;
    QPointer<QWidget> button_;
    QString busyLabel_;
    std::vector<QPointer<QWidget>> disabled_;
    QString failurePrefix_;
    FailureHandler onFailure_;
    QString logCategory_;
    QString logDetails_;
    Callback cleanUp_;
    Lane lane_ = Lane::Ordinary;
};

/// Runs what a click or a key asked for. What it throws is logged under "ASYNC" and shown as a notice.
void runGuarded(QWidget* owner, const Callback& action);

} // namespace merovia::ui
