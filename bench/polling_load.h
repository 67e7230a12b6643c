#pragma once

#include "bench/measures.h"

#include <QStringList>

namespace merovia::bench {

/// What a number of clients saw while they asked for the open calls without pause.
struct PollingResult {
    Samples latencies;
    double requestsPerSecond = 0;
    int failures = 0; ///< answers other than 200, and broken connections
};

/// Each token polls "/api/calls?after_id=0&active=1", as the teacher module does, over a kept-alive
/// connection of its own, for as long as given.
PollingResult pollOpenCalls(const QString& host, int port, const QStringList& tokens,
                            std::chrono::seconds duration);

/// Sends the same load from a thread of its own until `stop` is called, for figures taken under load. The
/// clients connect from `ownAddress` when one is given.
class BackgroundPolling {
public:
    BackgroundPolling(const QString& host, int port, const QStringList& tokens,
                      const QString& ownAddress = {});
    ~BackgroundPolling();

    BackgroundPolling(const BackgroundPolling&) = delete;
    BackgroundPolling& operator=(const BackgroundPolling&) = delete;

    PollingResult stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace merovia::bench
