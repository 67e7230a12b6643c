#pragma once

#include <QString>

namespace merovia {

/// The IP camera at the pick-up desk and how to reach it.
struct CameraSettings {
    QString host; ///< as typed; a scheme, path or port in it is dropped when a picture is taken
    int port = 80;
    QString username = "admin";
    QString password; ///< exactly as typed, blanks included
    QString channel = "1";
    bool enabled = true;
    int maxDimension = 1280; ///< only stored: pictures take their size from the photo storage settings
    int jpegQuality = 75;    ///< likewise

    /// Switched on, with an address, a user name and a password.
    bool isConfigured() const;

    bool operator==(const CameraSettings&) const = default;
};

} // namespace merovia
