#include "features/health/domain/byte_size.h"

namespace merovia {
namespace {

constexpr qint64 kilobyte = 1024;
constexpr qint64 megabyte = 1024 * kilobyte;
constexpr qint64 gigabyte = 1024 * megabyte;

QString inUnits(qint64 bytes, qint64 unit, int decimals) {
    return QString::number(static_cast<double>(bytes) / static_cast<double>(unit), 'f', decimals);
}

} // namespace

QString formatBytes(qint64 bytes) {
    if (bytes < kilobyte)
        return QString::number(bytes) + " B";
    return bytes < megabyte ? inUnits(bytes, kilobyte, 1) + " KB" : formatMegabytes(bytes);
}

QString formatMegabytes(qint64 bytes) {
    return bytes < gigabyte ? inUnits(bytes, megabyte, 1) + " MB" : inUnits(bytes, gigabyte, 2) + " GB";
}

} // namespace merovia
