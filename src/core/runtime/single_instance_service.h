#pragma once

#include <QString>

namespace merovia {

/// Keeps a second process of a mode from starting, by holding that mode's port on the loopback address.
class SingleInstanceService {
public:
    /// False when another process holds the port.
    static bool acquire(const QString& modeKey);
    static void release();

    static quint16 portOf(const QString& modeKey);
};

} // namespace merovia
