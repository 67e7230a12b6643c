/*
 * Checks two sets of rules that the client applies on its own, without a server. serverUri() turns
 * a typed address into a request address and allows plain HTTP only for local hosts. ClientStore
 * reads and writes the hours and sound of call notifications, and allows() decides whether a given
 * time lies within those hours.
 */
#include "core/security/secret_store.h"
#include "features/remote/data/client_store.h"
#include "features/remote/domain/server_address.h"
#include "support/test.h"

namespace merovia::test {
namespace {

TEST(ServerAddress, PlainHttpStaysInsideTheSchool) {
    // Only scheme, host and port of the typed address are kept. Without a scheme it becomes http.
    const std::pair<const char*, const char*> accepted[] = {
        {" 192.168.5.10:8787 ", "http://192.168.5.10:8787"},
        {"http://10.0.0.2/eski/yol?a=1#b", "http://10.0.0.2"},
        {"172.31.0.1", "http://172.31.0.1"},
        {"LOCALHOST:1", "http://localhost:1"},
        {"169.254.3.4", "http://169.254.3.4"},
        {"[::1]:8787", "http://[::1]:8787"},
        {"https://okul.example", "https://okul.example"},
    };
    // %26 must stay encoded, or the & would split the year into two parameters.
    for (const auto& [typed, base] : accepted)
        EXPECT_EQ(serverUri(typed, "/api/finance?year=a%26b").toEncoded(),
                  QByteArray(base) + "/api/finance?year=a%26b");

    for (const char* typed : {"okul.example:8787", "172.32.0.1", "8.8.8.8", "010.0.0.1", "10.0.0.1.example",
                              "10.0.0.1@okul.example", "[2001:db8::1]", "ftp://10.0.0.1"})
        EXPECT_EQ(messageOf<FormatError>([&] { serverUri(typed, "/"); }),
                  "Okul ağı dışındaki adresler için HTTPS bağlantısı gereklidir.")
            << typed;
    EXPECT_THROW(serverUri("10.0.0.1:port", "/"), FormatError);
}

using NotificationSettings = SchoolTest;

TEST_F(NotificationSettings, UnreadableValuesFallBackAndTheWindowExcludesItsEnd) {
    SecretStore::write("call_notification_sound_v1", "TRUE");
    // 1440 is no valid start, though the end may take that value.
    SecretStore::write("call_notification_start_v1", "1440");
    SecretStore::write("call_notification_end_v1", "akşam");
    const CallNotificationSettings settings = ClientStore::notificationSettings();
    EXPECT_EQ(settings, CallNotificationSettings{.sound = false});

    const auto allows = [&](QTime time) { return settings.allows(Timestamp(QDate(2026, 3, 9), time)); };
    EXPECT_FALSE(allows({7, 59, 59}));
    EXPECT_TRUE(allows({8, 0}));
    EXPECT_TRUE(allows({16, 59, 59}));
    // The end itself is outside: with 17:00, the last allowed second is 16:59:59.
    EXPECT_FALSE(allows({17, 0}));
}

TEST_F(NotificationSettings, HoursCanRunToTheEndOfTheDay) {
    // Since the end is excluded, only 24:00 as the end lets 23:59:59 through.
    ClientStore::saveNotificationSettings(
        {.startMinutes = 0, .endMinutes = CallNotificationSettings::minutesPerDay});
    const CallNotificationSettings settings = ClientStore::notificationSettings();
    EXPECT_EQ(settings.endMinutes, CallNotificationSettings::minutesPerDay);
    for (const QTime time : {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59)})
        EXPECT_TRUE(settings.allows(Timestamp(QDate(2026, 3, 9), time))) << time.toString().toStdString();
}

} // namespace
} // namespace merovia::test
