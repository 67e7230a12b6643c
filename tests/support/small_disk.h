#pragma once

#include <QString>

namespace merovia::test {

/// Puts an empty disk of a given size under a folder, for the calling thread and those it starts later.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

private:
    QByteArray folder_;
};

} // namespace merovia::test
