/*
 * Keeps a client's server address, teacher sign-in and call notification settings as texts under
 * fixed keys in SecretStore. Reading tolerates gaps: a missing or unusable entry gives an empty
 * value or a default instead of an error. The teacher's code, PIN and refusal mark work together,
 * as the mark hides a stored PIN from teacherCredentials() until rememberTeacher() clears it.
 */
#include "features/remote/data/client_store.h"

#include "core/security/secret_store.h"

namespace merovia {
namespace {

constexpr const char* serverKey = "remote_school_server_v2_local";
constexpr const char* teacherCodeKey = "remote_teacher_code_v1";
constexpr const char* teacherPinKey = "remote_teacher_pin_v1";
constexpr const char* teacherRefusedKey = "remote_teacher_refused_v1";

constexpr const char* enabledKey = "call_notification_enabled_v1";
constexpr const char* soundKey = "call_notification_sound_v1";
constexpr const char* vibrationKey = "call_notification_vibration_v1";
constexpr const char* startKey = "call_notification_start_v1";
constexpr const char* endKey = "call_notification_end_v1";

// A missing entry counts as on, as in the defaults of CallNotificationSettings; a stored text
// other than "true" counts as off.
bool readSwitch(const char* key) {
    return SecretStore::read(key).value_or("true") == "true";
}

/// A minute of the day from 0 to `last`: the end of the hours is the first minute not included, so it may be
/// the end of the day itself.
int readMinute(const char* key, int fallback, int last) {
    // A missing entry becomes an empty text, which toInt() reports as no number, so it takes the
    // fallback just as "abc" or "-5" does. With `last` at 1440, "1440" is accepted; with 1439 it
    // is not.
    bool isNumber = false;
    const int minute = SecretStore::read(key).value_or("").toInt(&isNumber);
    return isNumber && minute >= 0 && minute <= last ? minute : fallback;
}

} // namespace

OptionalText ClientStore::server() {
    return nullIfBlank(SecretStore::read(serverKey));
}

void ClientStore::rememberServer(const QString& server) {
    // The watchdog confirms the same address every few seconds.
    if (ClientStore::server() != server.trimmed())
        SecretStore::write(serverKey, server.trimmed());
}

void ClientStore::forgetServer() {
    SecretStore::remove(serverKey);
}

TeacherCredentials ClientStore::teacherCredentials() {
    // The mark counts by being there at all, whatever text it holds.
    const bool wasRefused = SecretStore::read(teacherRefusedKey).has_value();
    return {
        .code = SecretStore::read(teacherCodeKey).value_or(""),
        .pin = wasRefused ? "" : SecretStore::read(teacherPinKey).value_or(""),
    };
}

void ClientStore::rememberTeacher(const TeacherCredentials& credentials) {
    SecretStore::write(teacherCodeKey, credentials.code);
    SecretStore::write(teacherPinKey, credentials.pin);
    // The mark goes last: if the writes above are cut short after a refusal, the PIN stays
    // withheld rather than being paired with the wrong code.
    SecretStore::remove(teacherRefusedKey);
}

void ClientStore::markTeacherRefused() {
    // The stored PIN is left in place; teacherCredentials() merely stops handing it out, while the
    // code can still fill the form.
    SecretStore::write(teacherRefusedKey, "true");
}

CallNotificationSettings ClientStore::notificationSettings() {
    const CallNotificationSettings defaults;
    return {
        .enabled = readSwitch(enabledKey),
        .startMinutes =
            readMinute(startKey, defaults.startMinutes, CallNotificationSettings::minutesPerDay - 1),
        .endMinutes = readMinute(endKey, defaults.endMinutes, CallNotificationSettings::minutesPerDay),
        .sound = readSwitch(soundKey),
        .vibration = readSwitch(vibrationKey),
    };
}

void ClientStore::saveNotificationSettings(const CallNotificationSettings& settings) {
    SecretStore::write(enabledKey, boolText(settings.enabled));
    SecretStore::write(soundKey, boolText(settings.sound));
    SecretStore::write(vibrationKey, boolText(settings.vibration));
    SecretStore::write(startKey, QString::number(settings.startMinutes));
    SecretStore::write(endKey, QString::number(settings.endMinutes));
}

} // namespace merovia
