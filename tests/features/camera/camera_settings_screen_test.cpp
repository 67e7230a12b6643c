#include "core/runtime/periods.h"
#include "core/security/secret_store.h"
#include "features/camera/data/camera_settings_repository.h"
#include "features/camera/presentation/camera_settings_screen.h"
#include "support/center_test.h"
#include "support/stand_in_camera.h"

#include <QLineEdit>

namespace merovia::test {
namespace {

using Behaviour = StandInCamera::Behaviour;

class CameraSettingsScreenTest : public CenterTest {
protected:
    // A connection test may ask the camera several times. The short pause keeps the walk through
    // the faults quick.
    CameraSettingsScreenTest() { periods().cameraRetryPause = 20ms; }

    // Fills in only what differs from the form's defaults. User name and channel keep "admin" and
    // "1", so a caller must open the section first and must not have changed those two.
    void enter(const StandInCamera& camera, const QString& password) {
        type("Kamera IP adresi", "127.0.0.1");
        type("HTTP portu", QString::number(camera.port()));
        type("Kamera parolası", password);
    }

    /// The status card's message.
    QString status() {
        // Takes the first label with text in the first banner that has one. Without such a banner
        // the result is an empty string, so a comparison with an expected message fails instead of
        // crashing.
        for (ui::Banner* banner : all<ui::Banner>()) {
            for (ui::Label* label : ui::descendants<ui::Label>(banner)) {
                if (!label->text().isEmpty())
                    return label->text();
            }
        }
        return {};
    }
};

TEST_F(CameraSettingsScreenTest, ATestAgainstADigestCameraSavesShowsThePictureAndItsSize) {
    const StandInCamera camera;
    openSection("IP Kamera");
    EXPECT_EQ(field("Kullanıcı adı")->value(), "admin");
    EXPECT_EQ(field("HTTP portu")->value(), "80");
    EXPECT_EQ(field("Fotoğraf kanalı")->value(), "1");

    enter(camera, "Kamera.2026");
    click("Bağlantıyı Test Et ve Fotoğraf Çek");
    EXPECT_EQ(camera.acceptedAnswers(), 1);
    EXPECT_TRUE(matchesWhole(status(), "Bağlantı başarılı • 1280×720 • [0-9]+\\.[0-9] KB")) << status();
    // The picture's file name starts with this prefix, so finding it in the shown text stands for
    // the picture being on display. The failure test relies on its absence.
    EXPECT_THAT(shownText(), Holds("kamera_test_"));
    EXPECT_FALSE(shownText().contains("Kamera.2026"));
    EXPECT_EQ(field("Kamera parolası")->editor()->property("echoMode").toInt(), QLineEdit::Password);
    // Save was never clicked: the connection test itself stores what was typed. The new repository
    // object reads the stored values, not the form's.
    EXPECT_EQ(CameraSettingsRepository().load().password, "Kamera.2026");
    EXPECT_EQ(CameraSettingsRepository().load().port, camera.port());
    screenshot("camera-settings-test-picture");
}

TEST_F(CameraSettingsScreenTest, EveryFailureOfTheTestShowsItsMessage) {
    StandInCamera camera;
    openSection("IP Kamera");
    enter(camera, "yanlis");
    click("Bağlantıyı Test Et ve Fotoğraf Çek");
    EXPECT_EQ(status(), "Bağlantı başarısız: Kamera kullanıcı adı veya parolası hatalı.");
    screenshot("camera-settings-wrong-password");

    // From here the credentials are right, so each message below comes from the behaviour set on
    // the camera.
    type("Kamera parolası", "Kamera.2026");
    const std::pair<Behaviour, QString> faults[] = {
        {Behaviour::NotFound,
         QString("Fotoğraf kanalı bulunamadı: http://127.0.0.1:%1/ISAPI/Streaming/channels/101/picture")
             .arg(camera.port())},
        {Behaviour::Stall, "Kamera 4 saniye içinde yanıt vermedi."},
        {Behaviour::SendsTooMuch, "Kamera görüntüsü güvenli RAM sınırından büyük."},
        {Behaviour::Garbage, "Kamera ağına ulaşılamadı: Bağlantı, yanıt tamamlanmadan kesildi."},
        {Behaviour::NoPicture,
         "Kameradan gelen görüntü işlenemedi: Kameradan gelen görüntü JPEG olarak çözülemedi."},
        {Behaviour::Empty, "Kamera boş görüntü döndürdü."},
    };
    for (const auto& [behaviour, message] : faults) {
        // Only a silent camera waits for the limit, which a slow machine must not reach with a whole picture.
        periods().cameraLimit = behaviour == Behaviour::Stall ? 300ms : Periods().cameraLimit;
        camera.setBehaviour(behaviour);
        click("Bağlantıyı Test Et ve Fotoğraf Çek");
        // The stall message speaks of 4 seconds although the limit here is 300 ms: the wording is
        // fixed and does not follow the period.
        EXPECT_EQ(status(), "Bağlantı başarısız: " + message);
        EXPECT_FALSE(shownText().contains("kamera_test_")) << "no picture is shown after a failure";
    }
    screenshot("camera-settings-stalled");

    // The camera would deliver a picture again, so the refusal that follows can only come from the
    // switch being turned off.
    camera.setBehaviour(Behaviour::Picture);
    click("Kamera etkin");
    click("Bağlantıyı Test Et ve Fotoğraf Çek");
    EXPECT_EQ(status(), "Bağlantı başarısız: Kamera IP, kullanıcı adı ve parola bilgileri eksik.");
    // The failed test still saved the form, the cleared switch included.
    EXPECT_EQ(SecretStore::read("camera_enabled"), "false");
}

TEST_F(CameraSettingsScreenTest, FieldsAreCheckedAndSaveAndCloseClosesOnlyAfterASave) {
    const AppUser director = signIn(AppRoles::director);
    openSection("IP Kamera");
    // 0 and 65536 lie just outside the valid ports 1 to 65535, and the empty text covers a missing
    // number.
    for (const char* port : {"0", "65536", ""}) {
        type("HTTP portu", port);
        click("Ayarları Kaydet");
        EXPECT_EQ(field("HTTP portu")->error(), "Geçerli port girin.");
    }
    // Host and password were never typed. Their errors appear beside the port's, so one click
    // reports the faulty fields together.
    EXPECT_EQ(field("Kamera IP adresi")->error(), "Kamera IP adresi zorunludur.");
    EXPECT_EQ(field("Kamera parolası")->error(), "Kamera parolası zorunludur.");
    type("Fotoğraf kanalı", "");
    type("Kullanıcı adı", "  ");
    click("Kaydet ve kapat");
    EXPECT_EQ(field("Fotoğraf kanalı")->error(), "Kanal zorunludur.");
    EXPECT_EQ(field("Kullanıcı adı")->error(), "Kullanıcı adı zorunludur.");
    EXPECT_TRUE(hasButton("Kaydet ve kapat")) << "an invalid form stays open";
    // None of the refused clicks above wrote anything, not even part of the settings.
    EXPECT_EQ(SecretStore::read("camera_host"), std::nullopt);
    screenshot("camera-settings-invalid");

    type("Kamera IP adresi", " 192.168.1.64 ");
    type("HTTP portu", "8080");
    type("Fotoğraf kanalı", "101");
    type("Kullanıcı adı", "admin");
    // A password of spaces is accepted and kept as typed, while a user name of spaces counted as
    // missing above. The host loses its outer spaces.
    type("Kamera parolası", "   ");
    click("Ayarları Kaydet");
    EXPECT_EQ(status(), "Kamera ayarları güvenli olarak kaydedildi.");
    EXPECT_EQ(notice(), "Kamera ayarları kaydedildi.");
    EXPECT_EQ(CameraSettingsRepository().load(),
              (CameraSettings{"192.168.1.64", 8080, "admin", "   ", "101", true}));

    // The user changes while the form stays open, so the values pass the field checks and it is
    // the save itself that is refused.
    signIn(AppRoles::teacher);
    type("HTTP portu", "81");
    click("Kaydet ve kapat");
    EXPECT_THAT(status(), Holds("Ayarlar kaydedilemedi: "));
    EXPECT_TRUE(hasButton("Kaydet ve kapat")) << "a failed save keeps the screen and what was typed";
    EXPECT_EQ(CameraSettingsRepository().load().port, 8080);

    // Only the session changes back. The port 81 typed before the failed save is still in the form
    // and is stored now without being typed again.
    SessionContext::instance().start(director);
    click("Kaydet ve kapat");
    EXPECT_FALSE(hasButton("Kaydet ve kapat"));
    EXPECT_THAT(shownText(), Holds("Okul Genel Durumu"));
    EXPECT_EQ(notice(), "Kamera ayarları kaydedildi.");
    EXPECT_EQ(CameraSettingsRepository().load().port, 81);
}

} // namespace
} // namespace merovia::test
