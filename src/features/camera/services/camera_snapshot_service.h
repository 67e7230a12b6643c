#pragma once

#include "data/database/sql_value.h"
#include "features/camera/domain/camera_settings.h"
#include "features/camera/domain/camera_snapshot.h"

namespace merovia {

/// Takes one still picture from the IP camera and stores it below the photos folder. Each call waits for the
/// network, so it belongs on a worker. Every camera, network, picture or file problem is a
/// CameraSnapshotException; only a failure to read the photo storage settings is passed on as it is.
class CameraSnapshotService {
public:
    /// The largest answer that is held in memory.
    static constexpr qint64 maximumPictureBytes = 12 * 1024 * 1024;

    /// A picture of a call, in "calls", named after the pupil's school number or else the pupil's id. Older
    /// call pictures make room first, as the photo storage limits say.
    static CameraSnapshotResult captureCallSnapshot(const CameraSettings& settings,
                                                    const QString& schoolNumber, Id studentId);

    /// A picture for the settings screen, in "camera_tests".
    static CameraSnapshotResult captureTestSnapshot(const CameraSettings& settings);
};

} // namespace merovia
