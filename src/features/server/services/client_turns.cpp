/*
 * Runs posted work on a fixed set of threads, one piece per client at a time and clients in
 * rotation. tryPost queues work under its client and gives the client a turn if it has none, and
 * serve() takes the front turn, runs one piece and puts the client at the back if more is waiting.
 * One mutex guards the queues, turns and running set, but is released while work runs.
 */
#include "features/server/services/client_turns.h"

namespace merovia {

ClientTurns::ClientTurns(int threadCount, int waitingPerClient)
    : waitingPerClient_(static_cast<size_t>(waitingPerClient)) {
    // The threads start using the other members at once, which is why threads_ is declared last.
    for (int index = 0; index < threadCount; ++index)
        threads_.emplace_back([this] { serve(); });
}

ClientTurns::~ClientTurns() {
    {
        const std::lock_guard lock(mutex_);
        isEnding_ = true;
    }
    hasWork_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

bool ClientTurns::tryPost(const QString& client, std::function<void()>&& work) {
    {
        const std::lock_guard lock(mutex_);
        std::deque<std::function<void()>>& queue = waiting_[client];
        if (queue.size() >= waitingPerClient_)
            return false;
        queue.push_back(std::move(work));
        if (queue.size() > 1 || running_.contains(client))
            return true; // its turn is already taken or running
        turns_.push_back(client);
    }
    hasWork_.notify_one();
    return true;
}

void ClientTurns::serve() {
    std::unique_lock lock(mutex_);
    while (true) {
        hasWork_.wait(lock, [this] { return !turns_.empty() || isEnding_; });
        // Work that is still waiting runs before the end, so that its connection hears back.
        if (turns_.empty())
            return;
        const QString client = turns_.front();
        turns_.pop_front();
        std::deque<std::function<void()>>& queue = waiting_[client];
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        running_.insert(client);

        lock.unlock();
        work();
        // Destroys what the work captured before the mutex is taken again, so no foreign
        // destructor runs under the lock.
        work = nullptr;
        lock.lock();

        running_.erase(client);
        if (waiting_[client].empty())
            waiting_.erase(client);
        else
            turns_.push_back(client); // behind those that waited meanwhile
    }
}

} // namespace merovia
