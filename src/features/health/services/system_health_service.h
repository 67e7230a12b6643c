#pragma once

#include "features/health/domain/system_health_snapshot.h"

namespace merovia {

/// Measures the installation without changing it.
class SystemHealthService {
public:
    static SystemHealthSnapshot collect();
};

} // namespace merovia
