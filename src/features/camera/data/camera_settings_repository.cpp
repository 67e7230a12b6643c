#include "features/camera/data/camera_settings_repository.h"

#include "base/text.h"
#include "core/security/secret_store.h"

namespace merovia {
namespace {

constexpr const char* hostKey = "camera_host";
constexpr const char* portKey = "camera_port";
constexpr const char* usernameKey = "camera_username";
constexpr const char* passwordKey = "camera_password";
constexpr const char* channelKey = "camera_channel";
constexpr const char* enabledKey = "camera_enabled";
constexpr const char* maxDimensionKey = "camera_max_dimension";
constexpr const char* jpegQualityKey = "camera_jpeg_quality";

OptionalText stored(const char* key) {
    try {
        return SecretStore::read(key);
    } catch (...) {
        return std::nullopt;
    }
}

int storedNumber(const char* key, int fallback) {
    bool isNumber = false;
    const int number = stored(key).value_or("").trimmed().toInt(&isNumber);
    return isNumber ? number : fallback;
}

} // namespace

CameraSettings CameraSettingsRepository::load() const {
    const CameraSettings defaults;
    return {
        .host = stored(hostKey).value_or(defaults.host),
        .port = storedNumber(portKey, defaults.port),
        .username = stored(usernameKey).value_or(defaults.username),
        .password = stored(passwordKey).value_or(defaults.password),
        .channel = stored(channelKey).value_or(defaults.channel),
        .enabled = stored(enabledKey).value_or("true") == "true",
        .maxDimension = storedNumber(maxDimensionKey, defaults.maxDimension),
        .jpegQuality = storedNumber(jpegQualityKey, defaults.jpegQuality),
    };
}

void CameraSettingsRepository::save(const CameraSettings& settings) const {
    AuthorizationGuard(*session_).requireManageSystem();
    SecretStore::write(hostKey, settings.host.trimmed());
    SecretStore::write(portKey, QString::number(settings.port));
    SecretStore::write(usernameKey, settings.username.trimmed());
    SecretStore::write(passwordKey, settings.password);
    SecretStore::write(channelKey, settings.channel.trimmed());
    SecretStore::write(enabledKey, boolText(settings.enabled));
    SecretStore::write(maxDimensionKey, QString::number(settings.maxDimension));
    SecretStore::write(jpegQualityKey, QString::number(settings.jpegQuality));
}

} // namespace merovia
