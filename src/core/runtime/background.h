#pragma once

#include "base/errors.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>

namespace merovia {

using Callback = std::function<void()>;
using FailureHandler = std::function<void(const Failure&)>;

/// Which workers run a piece of work. Each lane has threads of its own, so that however long the work of one
/// lane waits, work in another never waits for a thread behind it.
enum class Lane {
    Ordinary, ///< the database, files and hashing behind a screen
    Reads,    ///< the desk's card and PIN reads and nothing else: a guardian is waiting at the reader
    Devices,  ///< work that waits on a device or a peer: the camera, speech, the network, a backup
};

/// Takes slow work off the UI thread. Screens use it through ui::Task.
class Background {
public:
    /// Runs `work` on a worker of `lane`. Then `onDone` gets its result, or `onFailure` what it threw, on
    /// the UI thread; neither is called once `owner` is gone. `work` captures values only, because it may
    /// outlive the owner.
    template <typename Work, typename OnDone>
    static void run(QObject* owner, Work work, OnDone onDone, FailureHandler onFailure,
                    Lane lane = Lane::Ordinary) {
        using Result = std::invoke_result_t<Work>;
        if constexpr (std::is_void_v<Result>) {
            start(lane, owner, std::move(work), std::move(onDone), std::move(onFailure));
        } else {
            const auto result = std::make_shared<std::optional<Result>>();
            start(
                lane, owner, [result, work = std::move(work)]() mutable { result->emplace(work()); },
                [result, onDone = std::move(onDone)]() mutable { onDone(std::move(**result)); },
                std::move(onFailure));
        }
    }

    /// Whether no work is running and no result waits to be handed over.
    static bool isIdle();

    /// Waits at most `limit` in all for the workers of every lane.
    static void waitForWorkers(std::chrono::milliseconds limit);

private:
    static void start(Lane lane, QObject* owner, Callback work, Callback onDone, FailureHandler onFailure);
};

} // namespace merovia
