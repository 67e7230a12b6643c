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

/// Takes slow work off the UI thread. Screens use it through ui::Task.
class Background {
public:
    /// Runs `work` on a worker. Then `onDone` gets its result, or `onFailure` what it threw, on the UI
    /// thread; neither is called once `owner` is gone. `work` captures values only, because it may outlive
    /// the owner.
    template <typename Work, typename OnDone>
    static void run(QObject* owner, Work work, OnDone onDone, FailureHandler onFailure) {
        using Result = std::invoke_result_t<Work>;
        if constexpr (std::is_void_v<Result>) {
            start(owner, std::move(work), std::move(onDone), std::move(onFailure));
        } else {
            const auto result = std::make_shared<std::optional<Result>>();
            start(
                owner, [result, work = std::move(work)]() mutable { result->emplace(work()); },
                [result, onDone = std::move(onDone)]() mutable { onDone(std::move(**result)); },
                std::move(onFailure));
        }
    }

    /// Whether no work is running and no result waits to be handed over.
    static bool isIdle();

    static void waitForWorkers(std::chrono::milliseconds limit);

private:
    static void start(QObject* owner, Callback work, Callback onDone, FailureHandler onFailure);
};

} // namespace merovia
