#pragma once

#include "base/errors.h"
#include "base/text.h"
#include "base/timestamp.h"

#include <mutex>

namespace merovia {

/// The error log: one sanitised record per failure, in a file per day. Logging never throws.
class RuntimeLogService {
public:
    /// Answers the path of the file that received the record, or none when it could not be written.
    static OptionalText writeError(const QString& category, const Failure& failure,
                                   const QString& details = {});

    /// Writes the record in the background, for callers on the UI thread.
    static void postError(const QString& category, const Failure& failure, const QString& details = {});

    /// Waits until every posted record is written.
    static void flush();
};

/// Keeps a job that fails at every tick from filling the log: at most one record per `pause`.
class ThrottledErrorLog {
public:
    explicit ThrottledErrorLog(QString category, std::chrono::seconds pause = 300s)
        : category_(std::move(category)), pause_(pause) {}

    void failed(const Failure& failure);

    /// After a success the next failure is logged at once.
    void succeeded();

private:
    QString category_;
    std::chrono::seconds pause_;
    std::mutex mutex_;
    std::optional<Timestamp> lastLoggedAt_;
};

} // namespace merovia
