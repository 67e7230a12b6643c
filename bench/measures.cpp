#include "bench/measures.h"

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
    const auto row = [](const QString& measure, const QString& value, const QString& floor,
                        const QString& target, const QString& verdict) {
        std::printf("%-58s %16s %16s %22s  %s\n", qUtf8Printable(measure), qUtf8Printable(value),
                    qUtf8Printable(floor), qUtf8Printable(target), qUtf8Printable(verdict));
    };
    row("Measure", "Value", "Floor", "Target", "");
    for (const Figure& figure : figures)
        row(figure.measure, figure.value, figure.floor, figure.target, figure.met ? "met" : "NOT MET");
    std::fflush(stdout);
}

} // namespace merovia::bench
