#pragma once

#include <QString>

#include <optional>

#include <chrono>
#include <vector>

class QProcess;

namespace merovia::bench {

using Milliseconds = std::chrono::duration<double, std::milli>;

/// Durations of one kind, and the figures taken of them.
class Samples {
public:
    void add(Milliseconds duration) { values_.push_back(duration.count()); }
    void add(const Samples& other) {
        values_.insert(values_.end(), other.values_.begin(), other.values_.end());
    }

    size_t count() const { return values_.size(); }
    double median() const { return quantile(0.5); }
    double p99() const { return quantile(0.99); }
    double maximum() const { return quantile(1.0); }

private:
    double quantile(double q) const;

    std::vector<double> values_;
};

/// One line of the printed table.
struct Figure {
    QString measure;
    QString value;
    QString floor; ///< what the same run measured without the load that the figure is about
    QString target;
    bool met = true;
};

/// Prints the figures as a table, each beside its floor and its target.
void print(const std::vector<Figure>& figures);

QString milliseconds(double value);

/// A line of /proc/PID/status in MiB, such as "VmRSS".
std::optional<double> processMebibytes(qint64 pid, const QByteArray& key);

/// Asks the process to end, and ends it when it does not.
void stopProcess(QProcess& process);

} // namespace merovia::bench
