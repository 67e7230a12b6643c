#pragma once

#include "base/text.h"
#include "features/remote/domain/call_notification_settings.h"

namespace merovia {

struct TeacherCredentials {
    QString code;
    QString pin;

    bool isComplete() const { return isFourDigits(code) && isFourDigits(pin); }
    bool operator==(const TeacherCredentials&) const = default;
};

/// What a client PC remembers from one start to the next, in its user's secret store.
class ClientStore {
public:
    static OptionalText server();
    static void rememberServer(const QString& server);
    static void forgetServer();

    /// The PIN is empty from the moment the server has refused it until someone signs in by hand: every
    /// further try would renew that teacher's lock, on the phone too.
    static TeacherCredentials teacherCredentials();
    static void rememberTeacher(const TeacherCredentials& credentials);
    static void markTeacherRefused();

    static CallNotificationSettings notificationSettings();
    static void saveNotificationSettings(const CallNotificationSettings& settings);
};

} // namespace merovia
