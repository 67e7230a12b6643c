#pragma once

#include "base/timestamp.h"

namespace merovia {

struct MemorySample {
    qint64 rssBytes = 0;
    qint64 peakRssBytes = 0;
};

/// Keeps a process's memory use in the day's health file, and warns in the error log when it grows too large.
class MemoryHistory {
public:
    static constexpr qint64 warningBytes = 768LL * 1024 * 1024;

    explicit MemoryHistory(QString sessionName) : sessionName_(std::move(sessionName)) {}

    /// A line that cannot be written is dropped.
    void record(const MemorySample& sample);

private:
    void appendLine(const MemorySample& sample, const Timestamp& time) const;
    void warnIfHigh(const MemorySample& sample, const Timestamp& time);

    QString sessionName_;
    std::optional<Timestamp> lastWarnedAt_;
};

} // namespace merovia
