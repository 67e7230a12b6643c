#include "features/camera/domain/camera_snapshot.h"

namespace merovia {

bool CameraSnapshotException::isAuthenticationFailure() const {
    const QString lower = message().toLower();
    return lower.contains("kullanıcı adı") || lower.contains("parola") || lower.contains("yetkisiz");
}

} // namespace merovia
