/*
 * Checks the camera's address rules and the storage of its settings, without any camera. The
 * address tests call pure functions for host, channel and file name. The storage tests save
 * through the repository and then read or damage the secret store beneath it, to pin down
 * trimming, defaults and the right needed to save.
 */
#include "base/files.h"
#include "core/security/secret_store.h"
#include "features/camera/data/camera_settings_repository.h"
#include "features/camera/domain/camera_address.h"
#include "os/system.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using CameraSettingsStore = SchoolTest;

TEST(CameraAddress, TheHostLosesSchemePathAndPortAndTheChannelsFollowTheConfiguredOne) {
    // The brackets keep the colons of an IPv6 address from being taken for a port. In ":80" no
    // host would remain without the port, so the text stays as it is.
    const std::pair<QString, QString> hosts[] = {
        {"HTTPS://10.0.0.5:8080/doc/page", "10.0.0.5"},
        {" http://kamera.okul.local/ ", "kamera.okul.local"},
        {"192.168.1.64", "192.168.1.64"},
        {"[fe80::1]", "[fe80::1]"},
        {":80", ":80"},
    };
    for (const auto& [typed, host] : hosts)
        EXPECT_EQ(camera_address::normalizedHost(typed), host) << typed;
    EXPECT_EQ(camera_address::pictureUrl("10.0.0.5", 80, "1").toString(),
              "http://10.0.0.5:80/ISAPI/Streaming/channels/1/picture");
    // A question mark or hash typed into the channel must stay part of the path. Otherwise it
    // would start a query or fragment and cut off "/picture".
    EXPECT_EQ(camera_address::pictureUrl("10.0.0.5", 80, "1?x=1#").path(),
              "/ISAPI/Streaming/channels/1?x=1#/picture");

    // The configured channel comes first, then 1 and 101 unless already listed. An empty channel
    // leaves just these two.
    EXPECT_EQ(camera_address::channelsToTry("1"), (QStringList{"1", "101"}));
    EXPECT_EQ(camera_address::channelsToTry(" 2 "), (QStringList{"2", "1", "101"}));
    EXPECT_EQ(camera_address::channelsToTry("101"), (QStringList{"101", "1"}));
    EXPECT_EQ(camera_address::channelsToTry(""), (QStringList{"1", "101"}));

    EXPECT_EQ(camera_address::safeFilePart("12/A b", "9"), "12_A_b");
    // Outer spaces go first, then Ö and ğ become one underscore each, while the hyphen, digit and
    // underscore stay. Text of spaces alone gives way to the fallback "9".
    EXPECT_EQ(camera_address::safeFilePart(" Öğr-1_ ", "9"), "__r-1_");
    EXPECT_EQ(camera_address::safeFilePart("   ", "9"), "9");
    EXPECT_EQ(camera_address::timestampForFileName(Timestamp::parse("2026-01-05T08:15:02.123")),
              "20260105_081502");
}

TEST_F(CameraSettingsStore, SettingsLiveInTheSecretStoreAndAnUnreadableOneGivesTheDefaults) {
    EXPECT_EQ(CameraSettingsRepository().load(), CameraSettings());
    EXPECT_FALSE(CameraSettingsRepository().hasConfiguration());

    signIn(AppRoles::director);
    const CameraSettings typed = {.host = " 192.168.1.64 ",
                                  .port = 8000,
                                  .username = " yonetici ",
                                  .password = "   ",
                                  .channel = " 101 ",
                                  .enabled = false};
    CameraSettingsRepository().save(typed);
    // Host, user name and channel are trimmed on saving, but the password is kept exactly, because
    // spaces can belong to it.
    EXPECT_EQ(SecretStore::read("camera_password"), "   ");
    EXPECT_EQ(SecretStore::read("camera_enabled"), "false");
    const CameraSettings stored = {.host = "192.168.1.64",
                                   .port = 8000,
                                   .username = "yonetici",
                                   .password = "   ",
                                   .channel = "101",
                                   .enabled = false};
    EXPECT_EQ(CameraSettingsRepository().load(), stored);
    // Host, user name and password are all there; the cleared switch alone makes the configuration
    // count as absent.
    EXPECT_FALSE(CameraSettingsRepository().hasConfiguration());

    SecretStore::write("camera_enabled", "TRUE");
    SecretStore::write("camera_port", "sekiz");
    // Only the lower-case "true" switches the camera on. A port that is no number falls back to 80
    // and does not spoil the other values.
    EXPECT_FALSE(CameraSettingsRepository().load().enabled);
    EXPECT_EQ(CameraSettingsRepository().load().port, 80);
    SecretStore::write("camera_enabled", "true");
    EXPECT_TRUE(CameraSettingsRepository().hasConfiguration());

    // A store whose files can no longer be unsealed reads as no store at all.
    for (const QFileInfo& file : QDir(os::secretStoreFolder()).entryInfoList(QDir::Files))
        writeFileAtomically(file.filePath(), "bozuk");
    EXPECT_EQ(CameraSettingsRepository().load(), CameraSettings());
}

TEST_F(CameraSettingsStore, SavingNeedsTheSystemRightBeforeAnythingIsWritten) {
    signIn(AppRoles::deputyDirector);
    EXPECT_THROW(CameraSettingsRepository().save({.host = "10.0.0.9", .password = "x"}),
                 AuthorizationException);
    // The right is checked before the first write, so a refused save leaves no half-stored camera
    // behind.
    EXPECT_EQ(SecretStore::read("camera_host"), std::nullopt);
}

} // namespace
} // namespace merovia::test
