/*
 * Runs the work on a new thread and carries its result or exception back through a future.
 */
#include "base/time_limit.h"

#include "base/errors.h"

#include <future>
#include <thread>

namespace merovia {

void runWithTimeLimit(std::chrono::milliseconds limit, std::function<void()> work) {
    std::packaged_task<void()> task(std::move(work));
    std::future<void> outcome = task.get_future();
    std::thread worker(std::move(task));
    if (outcome.wait_for(limit) == std::future_status::timeout) {
        // Destroying a thread that is still joinable ends the program, so it is detached before
        // the throw.
        worker.detach();
        const double seconds = std::chrono::duration<double>(limit).count();
        throw TimeoutError(QString("İşlem %1 saniye içinde tamamlanamadı.").arg(seconds));
    }
    worker.join();
    outcome.get();
}

} // namespace merovia
