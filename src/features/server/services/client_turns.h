#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace merovia {

/// Threads of their own for work that one client could send without end, such as checking passwords. Each
/// client has one piece running at a time, and the clients that wait take turns: however much one of them
/// sends, another waits for at most one piece of each of the others. What one client may leave waiting is
/// bounded too, so that a client that sends faster than it is served cannot make the queue grow without end.
class ClientTurns {
public:
    ClientTurns(int threadCount, int waitingPerClient);

    /// Runs what is still waiting, then ends the threads.
    ~ClientTurns();

    ClientTurns(const ClientTurns&) = delete;
    ClientTurns& operator=(const ClientTurns&) = delete;

    /// `work` must not throw. False, and `work` left as it was, when the client already has as much waiting
    /// as it may.
    bool tryPost(const QString& client, std::function<void()>&& work);

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable hasWork_;
    std::map<QString, std::deque<std::function<void()>>> waiting_; ///< of the clients that have work left
    std::deque<QString> turns_; ///< clients with work waiting and none running, next first
    std::set<QString> running_;
    const size_t waitingPerClient_;
    bool isEnding_ = false;
    std::vector<std::thread> threads_;
};

} // namespace merovia
