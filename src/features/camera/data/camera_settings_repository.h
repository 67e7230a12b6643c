#pragma once

#include "core/security/authorization_guard.h"
#include "features/camera/domain/camera_settings.h"

namespace merovia {

/// The camera settings in the current user's secret store, since they hold the camera's password.
class CameraSettingsRepository {
public:
    explicit CameraSettingsRepository(const SessionContext& session = SessionContext::instance())
        : session_(&session) {}

    /// Never fails: what cannot be read gives its default.
    CameraSettings load() const;

    bool hasConfiguration() const { return load().isConfigured(); }

    /// For those who may manage the system. Entry by entry: when one cannot be written, those before it stay
    /// changed.
    void save(const CameraSettings& settings) const;

private:
    const SessionContext* session_;
};

} // namespace merovia
