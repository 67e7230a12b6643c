#include "features/camera/domain/camera_settings.h"

namespace merovia {

bool CameraSettings::isConfigured() const {
    return enabled && !host.trimmed().isEmpty() && !username.trimmed().isEmpty() && !password.isEmpty();
}

} // namespace merovia
