#include "bench/measures.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace merovia::bench {

double Samples::quantile(double q) const {
    if (values_.empty())
        return 0;
    std::vector<double> sorted = values_;
    std::ranges::sort(sorted);
    const auto at = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
}

QString milliseconds(double value) {
    return QString::number(value, 'f', value < 10 ? 2 : 1) + " ms";
}

void print(const std::vector<Figure>& figures) {
    std::vector<QStringList> rows = {{"Measure", "Value", "Floor", "Target", ""}};
    for (const Figure& figure : figures)
        rows.push_back(
            {figure.measure, figure.value, figure.floor, figure.target, figure.met ? "met" : "NOT MET"});
    // Each column as wide as its widest entry: the measure left-aligned, the figures right-aligned.
    std::vector<qsizetype> widths(rows.front().size(), 0);
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    for (const QStringList& row : rows) {
        QString line = row[0].leftJustified(widths[0]);
        for (qsizetype column = 1; column < row.size() - 1; ++column)
            line += "  " + row[column].rightJustified(widths[column]);
        line += "  " + row.back();
        std::printf("%s\n", qUtf8Printable(line.trimmed()));
    }
    std::fflush(stdout);
}

std::optional<double> processMebibytes(qint64 pid, const QByteArray& key) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return std::nullopt;
}

void stopProcess(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(10'000))
        process.kill();
    process.waitForFinished();
}

} // namespace merovia::bench
