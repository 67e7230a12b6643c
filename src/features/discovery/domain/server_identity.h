#pragma once

#include "base/json.h"
#include "core/platform/app_version.h"

namespace merovia {

/// The TCP port of the call computer's server.
inline constexpr quint16 localServerPort = 8787;

/// What the server answers at "/api/health", and by which a client recognises it.
inline Json serverHealth() {
    return {{"status", "ok"}, {"version", appVersion}, {"release_name", releaseName}};
}

inline bool isServerHealth(const Json& answer) {
    const Json expected = serverHealth();
    for (const auto& [key, value] : expected.items()) {
        if (member(answer, key.c_str()) != value)
            return false;
    }
    return true;
}

/// "192.168.1.20:8787"
inline QString serverAddressOn(const QString& host) {
    return host + ':' + QString::number(localServerPort);
}

} // namespace merovia
