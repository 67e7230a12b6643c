#pragma once

#include "base/errors.h"

namespace merovia {

/// A picture that was taken and stored.
struct CameraSnapshotResult {
    QString path; ///< full path of the JPEG file
    int width = 0;
    int height = 0;
    qint64 sizeBytes = 0;
};

/// A picture that could not be taken or stored. Its text is the sentence for the user, and nothing more.
class CameraSnapshotException : public Error {
public:
    explicit CameraSnapshotException(const QString& message,
                                     std::source_location origin = std::source_location::current())
        : Error(message, origin) {}

    /// Whether the camera refused the user name or password, which no retry or other channel mends.
    bool isAuthenticationFailure() const;
};

} // namespace merovia
